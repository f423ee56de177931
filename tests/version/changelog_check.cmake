# The check that CHANGELOG.md is the changelog of the version, as configuring
# runs it (cmake/package/ZarnikChangelog.cmake), on a table of fixture
# changelogs: each must be accepted, or refused with its message; an
# accepted one gives Debian's changelog, newest entry first.
#   cmake -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch> -P ...
set(script "${SOURCE_DIR}/cmake/package/ZarnikChangelog.cmake")
# Semicolons and brackets, which a CMake list would split at or join.
set(item "- A change; [its link](x).\n  Its second line; [more.\n")
set(r020 "## 0.2.0 (2026-12-21)\n\n${item}\n")
set(r010 "## 0.1.0 (2026-12-20)\n\n${item}\n")
set(unreleased "## Unreleased\n\n- Not yet released.\n\n")

# name, the changelog, the version configured, and "ok" or the message;
# an accepted one's 0.2.0 entry is dated as its _date says.
set(names released unreleased-above february leap-day first-is-older
          only-unreleased unreleased-between no-release other-heading undated
          stray-line)
set(released_text "# Changelog\n\n${r020}${r010}")
set(released_want "ok")
# January and February count as months of the year before.
set(february_text "# Changelog\n\n## 0.2.0 (2026-02-10)\n\n${item}\n${r010}")
set(february_want "ok")
set(february_date "Tue, 10 Feb 2026")
set(leap-day_text "# Changelog\n\n## 0.2.0 (2024-02-29)\n\n${item}\n${r010}")
set(leap-day_want "ok")
set(leap-day_date "Thu, 29 Feb 2024")
set(unreleased-above_text "# Changelog\n\n${unreleased}${r020}${r010}")
set(unreleased-above_want "ok")
set(first-is-older_text "# Changelog\n\n${unreleased}${r010}")
set(first-is-older_want "its first release is '0.1.0', not 0.2.0")
set(only-unreleased_text "# Changelog\n\n${unreleased}")
set(only-unreleased_want "its first release is '', not 0.2.0")
set(unreleased-between_text "# Changelog\n\n${r020}${unreleased}${r010}")
set(unreleased-between_want "'## Unreleased' below the release 0.2.0")
set(no-release_text "# Changelog\n")
set(no-release_want "its first release is '', not 0.2.0")
set(other-heading_text "# Changelog\n\n## Next\n\n${r020}")
set(other-heading_want "'## Next' is neither")
set(undated_text "# Changelog\n\n## 0.2.0\n\n${item}")
set(undated_want "'## 0.2.0' is neither")
set(stray-line_text "# Changelog\n\n## 0.2.0 (2026-12-21)\n\n${item}A stray line.\n\n${r010}")
set(stray-line_want "not an item of a release: A stray line.")

file(MAKE_DIRECTORY "${WORK_DIR}")
foreach(name IN LISTS names)
  set(changelog "${WORK_DIR}/${name}.md")
  set(debian "${WORK_DIR}/${name}.debian")
  file(WRITE "${changelog}" "${${name}_text}")
  file(REMOVE "${debian}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DCHANGELOG=${changelog}
                          -DVERSION=0.2.0 -DOUTPUT=${debian} -P "${script}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \n]+" " " flat "${out}")
  set(want "${${name}_want}")
  if(want STREQUAL "ok")
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${name}: refused:\n${out}")
    endif()
    file(STRINGS "${debian}" entries REGEX "^zarnik ")
    if(NOT entries STREQUAL "zarnik (0.2.0) unstable\\; urgency=medium;zarnik (0.1.0) unstable\\; urgency=medium")
      message(FATAL_ERROR "${name}: Debian's entries are '${entries}'")
    endif()
    file(READ "${debian}" text)
    if(text MATCHES "Not yet released")
      message(FATAL_ERROR "${name}: the unreleased change is in a package")
    endif()
    set(date "Mon, 21 Dec 2026")
    if(DEFINED ${name}_date)
      set(date "${${name}_date}")
    endif()
    if(NOT text MATCHES "\n  \\* A change; \\[its link\\]\\(x\\)\\.\n    Its second line; \\[more\\.\n\n -- [^\n]+  ${date} 00:00:00 \\+0000\n")
      message(FATAL_ERROR "${name}: the 0.2.0 entry reads otherwise:\n${text}")
    endif()
    message(STATUS "${name}: accepted")
  else()
    string(FIND "${flat}" "${want}" at)
    if(status EQUAL 0 OR at LESS 0)
      message(FATAL_ERROR "${name}: not refused with \"${want}\" "
                          "(status ${status}):\n${out}")
    endif()
    message(STATUS "${name}: refused: ${want}")
  endif()
endforeach()
