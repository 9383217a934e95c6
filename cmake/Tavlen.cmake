# tavlen_library(name dir [EXCLUDE files...] [PUBLIC_LIBS libs...])
# A static library of every .cpp below dir (an interface library while dir holds none).
function(tavlen_library name dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;PUBLIC_LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "/${ex}$")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LIBS})
  endif()
endfunction()

# tavlen_test_suite(sub LIBS libs... [QT])
# One GoogleTest executable per .cpp below tests/<sub>, named test_<sub>_<file stem>, so that
# each suite builds on its own; all are registered with CTest.
function(tavlen_test_suite sub)
  cmake_parse_arguments(ARG "QT" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${sub}/*_test.cpp)
  foreach(src ${srcs})
    get_filename_component(stem ${src} NAME_WE)
    string(REGEX REPLACE "_test$" "" stem ${stem})
    set(target test_${sub}_${stem})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} tavlen_testsupport GTest::gtest GTest::gmock)
    target_compile_definitions(${target} PRIVATE
      TAVLEN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      TAVLEN_BINARY_DIR="${CMAKE_BINARY_DIR}")
    # Tests that copy the program folder copy it as shipped.
    if(TARGET shipped_folder)
      add_dependencies(${target} shipped_folder)
    endif()
    if(ARG_QT)
      # Qt suites bring their own main (they need a QApplication).
      target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/app/support/qt_test_main.cpp)
    else()
      target_link_libraries(${target} PRIVATE GTest::gtest_main)
    endif()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox")
  endforeach()
endfunction()
