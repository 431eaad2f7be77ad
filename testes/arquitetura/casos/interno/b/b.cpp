#include "a/a.h"
#include "a/a_interno.h"
