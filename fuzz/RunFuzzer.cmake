# cmake -D FUZZER=... -D SEEDS=... -D FIXTURES=... -D WORK=... -P RunFuzzer.cmake
# The fuzzer adds what it finds to its first folder, so it gets a fresh copy of the seeds;
# the fixtures are read only. Crash reproducers land in WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
file(GLOB seeds ${SEEDS}/*)
file(COPY ${seeds} DESTINATION ${WORK}/corpus)

execute_process(
    COMMAND ${FUZZER} -max_total_time=60 -rss_limit_mb=2048 -max_len=65536
            -timeout=25 -print_final_stats=1 -artifact_prefix=${WORK}/
            ${WORK}/corpus ${FIXTURES}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "tallyvane_fuzz_reader failed (${result}); reproducers in ${WORK}")
endif()
