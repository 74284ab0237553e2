# The puzzle proved from its rules, and the windows played by a monkey.
rivanelle_test(tst_rules tst_rules.cpp RiverModel.h)
rivanelle_test(tst_monkey tst_monkey.cpp RiverModel.h)
rivanelle_test(tst_clock tst_clock.cpp)
