#include "motor/b.h"
#include "motor/c.h"
