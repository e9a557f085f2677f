#pragma once
// The controls of the sound window and of its recording options, found by the names they bear.
#include "platform/grouperadio.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

template <class T> T* Controle(const QObject* parent, const char* nom)
{
    T* controle = parent->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(controle, nullptr) << nom;
    return controle;
}
