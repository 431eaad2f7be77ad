// A helper shared by tests of several modules belongs to none of them: caught.
#pragma once
#include "a/a_interno.h"
