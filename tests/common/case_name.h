// Names a parameterised GoogleTest case by its own `name` field, so that CTest shows what the
// case is: shared by the test folders whose cases carry one.
#ifndef QR_TESTS_CASE_NAME_H
#define QR_TESTS_CASE_NAME_H
#include <gtest/gtest.h>

#include <string>

struct CaseName {
    template <class Case> std::string operator()(const testing::TestParamInfo<Case> &info) const
    {
        return std::string(info.param.name);
    }
};

#endif
