# Precompiled Qt headers for builds that compile everything (test.sh's sanitizer build): the
# Qt headers are most of what a file of this project costs to compile, so QtCore, QtGui and
# QtWidgets are compiled once into tv_pch and every target reuses them. Off by default: the
# builds without it keep each file honest about its own includes.
option(TALLYVANE_PCH "Precompile the Qt headers once and reuse them in every target" OFF)

# tallyvane_pch(TARGET)
# TARGET reuses tv_pch. The header is compiled with Qt Core's definition alone, since a target
# may add definitions but must not differ in one, and without QtTest, which declares what the
# Qt modules a test links decide. A file with compile options of its own (another language
# standard) is compiled without it.
function(tallyvane_pch target)
    if(NOT TALLYVANE_PCH)
        return()
    endif()
    if(NOT TARGET tv_pch)
        set(anchor ${CMAKE_BINARY_DIR}/tv_pch.cpp)
        file(CONFIGURE OUTPUT ${anchor} CONTENT "// The precompiled Qt headers.\n")
        add_library(tv_pch STATIC ${anchor})
        set_target_properties(tv_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
        target_link_libraries(tv_pch PRIVATE Qt6::Core)
        target_include_directories(tv_pch SYSTEM PRIVATE
            $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>
            $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
        target_precompile_headers(tv_pch PRIVATE
            <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>)
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        get_source_file_property(options ${source} DIRECTORY ${folder} COMPILE_OPTIONS)
        if(options)
            set_source_files_properties(${source} DIRECTORY ${folder} PROPERTIES
                SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
    target_precompile_headers(${target} REUSE_FROM tv_pch)
endfunction()

# tallyvane_pch_in_folders(FOLDER ...)
# Every compiled target of the folders reuses tv_pch, but those with compile options of their
# own (the fuzzer's coverage), which a precompiled header must share.
function(tallyvane_pch_in_folders)
    if(NOT TALLYVANE_PCH)
        return()
    endif()
    foreach(folder IN LISTS ARGN)
        get_property(common DIRECTORY ${folder} PROPERTY COMPILE_OPTIONS)
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            get_target_property(options ${target} COMPILE_OPTIONS)
            if(NOT options)
                set(options "")
            endif()
            if(type MATCHES "^(STATIC_LIBRARY|MODULE_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$"
               AND "${options}" STREQUAL "${common}")
                tallyvane_pch(${target})
            endif()
        endforeach()
    endforeach()
endfunction()
