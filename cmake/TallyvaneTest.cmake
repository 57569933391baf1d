# The project version's two 32-bit halves, as a version block holds them.
math(EXPR TALLYVANE_TEST_VERSION_MS "(0${PROJECT_VERSION_MAJOR} << 16) | 0${PROJECT_VERSION_MINOR}")
math(EXPR TALLYVANE_TEST_VERSION_LS "(0${PROJECT_VERSION_PATCH} << 16) | 0${PROJECT_VERSION_TWEAK}")

# tallyvane_add_test(NAME SOURCES ... LIBS ...)
# One Qt Test executable under CTest, offscreen, with the fixtures folder compiled in.
function(tallyvane_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    tallyvane_pch(${name})
    target_compile_definitions(${name} PRIVATE
        TALLYVANE_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
        TALLYVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        # The version the build's version block carries, as the project states it.
        TALLYVANE_VERSION_MS=${TALLYVANE_TEST_VERSION_MS}
        TALLYVANE_VERSION_LS=${TALLYVANE_TEST_VERSION_LS})
    # Tests that render find the worker here rather than beside their own program file.
    if(TARGET tallyvane-render)
        target_compile_definitions(${name} PRIVATE
            TALLYVANE_RENDER_WORKER="$<TARGET_FILE:tallyvane-render>")
        add_dependencies(${name} tallyvane-render)
    endif()
    if(TARGET tallyvane-print)
        target_compile_definitions(${name} PRIVATE
            TALLYVANE_PRINT_MODULE="$<TARGET_FILE:tallyvane-print>")
        add_dependencies(${name} tallyvane-print)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
        TIMEOUT ${T_TIMEOUT})
endfunction()

# Every tst_*.cpp in the calling folder becomes a test linking LIBS.
function(tallyvane_add_tests_in_folder)
    cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    foreach(source ${sources})
        get_filename_component(base ${source} NAME_WE)
        tallyvane_add_test(${base} SOURCES ${source} LIBS ${T_LIBS})
    endforeach()
endfunction()

# tallyvane_test_needs_rules_kit(TEST)
# The test checks e-invoices with the official rules kit (tests/support/einvoice): it ends
# with EInvoiceRules::exec, which exits 77 when the kit is missing and nothing failed, and
# CTest shows that as skipped.
function(tallyvane_test_needs_rules_kit name)
    target_link_libraries(${name} PRIVATE tv_einvoicerules)
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()

# tallyvane_test_in_regular_build(TEST)
# ./test.sh runs every test in the sanitizer build; the end-to-end tests and the tests marked
# here run in the regular build as well (label "regular", built by tallyvane_regular_tests):
# what the build without sanitizers does differently, such as the render worker's real
# address-space limit.
function(tallyvane_test_in_regular_build name)
    set_property(TEST ${name} APPEND PROPERTY LABELS regular)
    add_dependencies(tallyvane_regular_tests ${name})
endfunction()
