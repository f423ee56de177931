// The compile-cost baseline: the standard headers the library's users
// include anyway, and nothing else.
#include <functional>
#include <iostream>
#include <string>
