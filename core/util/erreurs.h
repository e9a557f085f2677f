#pragma once
// The program's error types. Each carries the message shown to the user.
#include <QString>
#include <exception>

class EErreur : public std::exception {
public:
    explicit EErreur(QString message);
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override;

private:
    QString message_;
    QByteArray utf8_;
};

#define TAV_ERREUR(Nom)                                                                             \
    class Nom : public EErreur {                                                                    \
    public:                                                                                         \
        using EErreur::EErreur;                                                                     \
    };

// Number fields that cannot be read.
TAV_ERREUR(EGetFloatError)
// Unit texts and unit checks ("Incorrect unit").
TAV_ERREUR(EUniteError)
// The Gauss solver ("Linear system solution error").
TAV_ERREUR(EsystemeLineaireError)
// Complex arithmetic that has no complex answer ("Non-integer power").
TAV_ERREUR(EComplexe)
// Sound files.
TAV_ERREUR(EWavError)
// Arithmetic failures of the evaluator, the fit and the differential-equation solver.
TAV_ERREUR(EMathError)
// The compiler of the expression language.
TAV_ERREUR(ECompile)
// A text that the strict conversions (integers, dates, times, angles) cannot read.
TAV_ERREUR(EConversionError)
// A failed read or write of a file.
TAV_ERREUR(EInOutError)
// A document whose contents cannot be right: a count beyond what a page can hold.
TAV_ERREUR(EFichierIncorrect)

#undef TAV_ERREUR
