#pragma once
// The control of a dialog by its name, as the tests drive it.
#include <QWidget>

#include <gtest/gtest.h>

// The child of that name and type; fails the test when there is none.
template <class T> T* Controle(const QWidget& dialogue, const char* nom)
{
    T* c = dialogue.findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(c, nullptr) << nom;
    return c;
}
