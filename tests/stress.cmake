# The puzzle proved from its rules, and the windows played by a monkey.
rivanelle_test(tst_rules tst_rules.cpp)
rivanelle_test(tst_monkey tst_monkey.cpp)
if(WIN32)
    # Its resident memory, through GetProcessMemoryInfo.
    target_link_libraries(tst_monkey PRIVATE psapi)
    # Wine passes messages slower than Linux: a fifth of the events keeps the
    # run to some twenty seconds.
    set_property(TEST tst_monkey APPEND PROPERTY ENVIRONMENT MONKEY_EVENTS=20000)
endif()
rivanelle_test(tst_clock tst_clock.cpp)
