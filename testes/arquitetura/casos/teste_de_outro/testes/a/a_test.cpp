// White-box tests of a may read its insides.
#include "a/a_interno.h"
