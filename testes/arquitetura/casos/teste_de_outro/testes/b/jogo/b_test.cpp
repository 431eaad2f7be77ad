// Tests of b reach into a: caught, however deep the file lies.
#include "b/b_interno.h"
#include "a/a_interno.h"
