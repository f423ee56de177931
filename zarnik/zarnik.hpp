#ifndef ZARNIK_ZARNIK_HPP
#define ZARNIK_ZARNIK_HPP

#include <zarnik/invoke.hpp>
#include <zarnik/mutant.hpp>
#include <zarnik/version.hpp>

#endif  // ZARNIK_ZARNIK_HPP
