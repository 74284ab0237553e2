# The puzzle proved from its rules, and the windows played by a monkey.
rivanelle_test(tst_rules tst_rules.cpp)
rivanelle_test(tst_monkey tst_monkey.cpp)
if(WIN32)
    # Its resident memory, through GetProcessMemoryInfo.
    target_link_libraries(tst_monkey PRIVATE psapi)
endif()
rivanelle_test(tst_clock tst_clock.cpp)
