# quenlark_add_test(<name> SOURCES <files...> [LIBS <targets...>])
# One QtTest executable under CTest, linked with the test support library. Every test runs
# headless and in a fresh profile (see tests/support/TempProfile).
function(quenlark_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  qt_add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE quenlark_test_support Qt6::Test ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set(env "QT_QPA_PLATFORM=offscreen" "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
