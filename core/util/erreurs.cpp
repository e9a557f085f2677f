/*
 * Converts error messages to UTF-8 once, so what() needs no allocation.
 */
#include "util/erreurs.h"

// message_ must stay declared before utf8_, which reads it.
EErreur::EErreur(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

const char* EErreur::what() const noexcept
{
    return utf8_.constData();
}
