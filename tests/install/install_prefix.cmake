# cmake -DBUILD=<build> -DPREFIX=<prefix> [-DCONFIG=<config>]
#       [-DSOURCE=<source>] -P install_prefix.cmake [-- <configure option>...]
# Installs the build into a fresh <prefix>; with SOURCE, configures the
# source tree into a fresh <build> first.
include("${CMAKE_CURRENT_LIST_DIR}/run.cmake")
if(SOURCE)
  file(REMOVE_RECURSE "${BUILD}")
  zarnik_run("${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BUILD}" ${zarnik_options})
endif()
file(REMOVE_RECURSE "${PREFIX}")
set(config "")
if(CONFIG)
  set(config --config "${CONFIG}")
endif()
zarnik_run("${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" ${config})
