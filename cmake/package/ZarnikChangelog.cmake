# zarnik_debian_changelog(<out> <CHANGELOG.md> <version> <maintainer>):
# CHANGELOG.md in Debian's changelog form, and the check that it is the
# changelog of <version>.
#
# A release's section is "## <version> (<yyyy-mm-dd>)" followed by "- "
# items whose further lines are indented by two blanks. One section
# "## Unreleased" may stand above the releases, for changes not yet
# released; it goes into no package. Configuring fails when the first
# release is not <version>, or when "## Unreleased" stands anywhere else.
#
# Also run as a script, for the tests:
#   cmake -DCHANGELOG=<file> -DVERSION=<x.y.z> [-DOUTPUT=<file>]
#         -P cmake/package/ZarnikChangelog.cmake

# zarnik_weekday(<out> <yyyy-mm-dd>): the English day name, as Debian
# changelog dates spell it (Sakamoto's method).
function(zarnik_weekday out date)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${date}")
  # "1${mm} - 100" reads a month or day with a leading zero as decimal.
  set(year "${CMAKE_MATCH_1}")
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 \
+ ${offset} + ${day}) % 7")
  set(names Sun Mon Tue Wed Thu Fri Sat)
  list(GET names ${weekday} name)
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

function(zarnik_debian_changelog out changelog version maintainer)
  # Read whole and split at line ends by hand: a list made by file(STRINGS)
  # would also split an item at each ";" of its text, and brackets in the
  # text would change where CMake splits it.
  file(READ "${changelog}" content)
  string(REPLACE ";" "@zarnik-semicolon@" content "${content}")
  string(REPLACE "[" "@zarnik-open@" content "${content}")
  string(REPLACE "]" "@zarnik-close@" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(months _ Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(text "")
  set(section "") # the version of the section being read, or "Unreleased"
  set(newest "")
  set(trailer "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## ([^ ]+) \\((([0-9]+)-([0-9]+)-([0-9]+))\\)$")
      set(section "${CMAKE_MATCH_1}")
      if(NOT newest)
        set(newest "${section}")
      else()
        string(APPEND text "${trailer}\n")
      endif()
      zarnik_weekday(weekday "${CMAKE_MATCH_2}")
      math(EXPR month_number "1${CMAKE_MATCH_4} - 100")
      list(GET months ${month_number} month)
      set(trailer "\n -- ${maintainer}  ${weekday}, \
${CMAKE_MATCH_5} ${month} ${CMAKE_MATCH_3} 00:00:00 +0000\n")
      string(APPEND text "zarnik (${section}) unstable; urgency=medium\n\n")
    elseif(line STREQUAL "## Unreleased")
      if(section)
        message(FATAL_ERROR "${changelog}: '## Unreleased' below the release "
                            "${section}; it may stand only above the first release")
      endif()
      set(section Unreleased)
    elseif(line MATCHES "^##")
      message(FATAL_ERROR "${changelog}: '${line}' is neither "
                          "'## <version> (<yyyy-mm-dd>)' nor '## Unreleased'")
    elseif(section STREQUAL "Unreleased")
      # Not released: in no package.
    elseif(section AND line MATCHES "^- (.*)$")
      string(APPEND text "  * ${CMAKE_MATCH_1}\n")
    elseif(section AND line MATCHES "^  (.*)$")
      string(APPEND text "    ${CMAKE_MATCH_1}\n")
    elseif(section AND NOT line STREQUAL "")
      message(FATAL_ERROR "${changelog}: not an item of a release: ${line}")
    endif()
  endforeach()
  if(NOT newest STREQUAL version)
    message(FATAL_ERROR "${changelog}: its first release is '${newest}', not "
                        "${version}: give ${version} the first entry, "
                        "'## ${version} (<yyyy-mm-dd>)', below '## Unreleased' "
                        "if there is one")
  endif()
  set(text "${text}${trailer}")
  string(REPLACE "@zarnik-semicolon@" ";" text "${text}")
  string(REPLACE "@zarnik-open@" "[" text "${text}")
  string(REPLACE "@zarnik-close@" "]" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  zarnik_debian_changelog(text "${CHANGELOG}" "${VERSION}"
                          "the zarnik authors <zarnik@zarnik.invalid>")
  if(OUTPUT)
    file(WRITE "${OUTPUT}" "${text}")
  endif()
endif()
