#include "motor/b.h"
#include "motor/a.h"
