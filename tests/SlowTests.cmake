# Read by CTest after every test program's list of cases: the cases that take longest, with about
# the seconds each took in a sanitized run on a loaded machine. A parallel run starts the costliest
# first, so that no minute-long case begins as the other cores run out of work; on a fresh build,
# without CTest's record of a last run, this is the only order it has. A name that no longer
# exists is passed over.
set(_sv_slow_tests
  "AppliedRegionsReload.APowerCutDuringCompactionLosesNothing=70"
  "AppliedRegionsReload.APowerCutDuringBackgroundRewritesKeepsTheLastWholeAppend=20"
  "AppliedCoverageDrive.FieldDriveCoverageMatchesTheUnionOfItsSweeps=17"
  "AppliedRegionsReload.EveryRecordCutLoadsTheBorderTheReaderFinds=14"
)
foreach(_t ${_sv_slow_tests})
  string(REPLACE "=" ";" _t "${_t}")
  list(GET _t 0 _name)
  list(GET _t 1 _cost)
  set_tests_properties("${_name}" PROPERTIES COST ${_cost})
endforeach()
