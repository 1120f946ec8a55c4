// The probe of the link test (tests/CMakeLists.txt): a header of READCDF's scanner, which the card
// run uses in its sources only. Built in a target that names the card run alone, the include
// fails; in one that names readcdf too, it builds.
#include "readcdf/drf_scanner.h"
