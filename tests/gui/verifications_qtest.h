#pragma once
// Forced into every GUI test file (see tests/CMakeLists.txt). Qt's test macros, and the waits
// QTRY_VERIFY / QTRY_COMPARE built on them, report a failure to Qt's own test runner and leave
// the function: under GoogleTest nobody reads that report, so a failed wait passed silently.
// Here the same checks (Qt's comparison rules included) fail the GoogleTest test instead.
#include <QTest>
#include <gtest/gtest.h>

#undef QVERIFY
#define QVERIFY(statement) \
    ASSERT_TRUE(QTest::qVerify(static_cast<bool>(statement), #statement, "", __FILE__, __LINE__)) \
        << #statement
#undef QVERIFY2
#define QVERIFY2(statement, description) \
    ASSERT_TRUE(QTest::qVerify(static_cast<bool>(statement), #statement, (description), \
                               __FILE__, __LINE__)) \
        << #statement << ": " << (description)
#undef QCOMPARE
#define QCOMPARE(actual, expected) \
    ASSERT_TRUE(QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__)) \
        << #actual " == " #expected
#undef QFAIL
#define QFAIL(message) FAIL() << (message)
