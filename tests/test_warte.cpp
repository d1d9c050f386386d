#include "TestHilfe.h"
