# The puzzle proved from its rules, and the windows played by a monkey.
rivanelle_test(tst_rules tst_rules.cpp)
rivanelle_test(tst_monkey tst_monkey.cpp)
rivanelle_test(tst_clock tst_clock.cpp)
