// Tests of b reach into a: caught, however deep the file lies.
#include "a/a_interno.h"
#include "b/b_interno.h"
