#ifndef ZARNIK_ZARNIK_HPP
#define ZARNIK_ZARNIK_HPP

#include <zarnik/detail/config.hpp>

#ifdef ZARNIK_DETAIL_CXX17

#include <zarnik/invoke.hpp>
#include <zarnik/mutant.hpp>
#include <zarnik/prepared_call.hpp>
#include <zarnik/version.hpp>

#endif  // ZARNIK_DETAIL_CXX17

#endif  // ZARNIK_ZARNIK_HPP
