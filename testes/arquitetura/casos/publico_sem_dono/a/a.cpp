#include "motor/a.h"
