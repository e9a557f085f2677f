#pragma once
// Helpers of the FITS class tests: headers built card by card in memory, streams that transfer
// less than asked, and the code and message of a failure.
#include "fits/LumevantClasses.h"
#include "fits/LumevantString.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace fitsessai {

using namespace Lumevant;

// One card of 80 columns.
inline QString Carte(const QString& Texte)
{
    return FitStr(Texte, -80);
}

// A value card in fixed format: keyword, "= ", the value ending in column 30.
inline QString Valeur(const QString& MotCle, const QString& Texte)
{
    return FitStr(MotCle, -8) + QStringLiteral("= ") + AlignStr(Texte, 20);
}

// The cards, then END, blank to whole blocks.
inline QString Entete(const QStringList& Cartes)
{
    QString texte;
    for (const QString& c : Cartes) {
        texte += Carte(c);
    }
    texte += Carte(QStringLiteral("END"));
    while (texte.size() % 2880 != 0) {
        texte += QLatin1Char(' ');
    }
    return texte;
}

inline std::vector<std::uint8_t> Octets(const QString& Texte)
{
    const QByteArray b = Texte.toLatin1();
    return std::vector<std::uint8_t>(b.begin(), b.end());
}

// Count bytes of the same value, as stand-in data.
inline std::vector<std::uint8_t> Motif(std::size_t Count)
{
    std::vector<std::uint8_t> octets(Count);
    for (std::size_t i = 0; i < Count; ++i) {
        octets[i] = std::uint8_t(i * 7 + 3);
    }
    return octets;
}

inline std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> A, const std::vector<std::uint8_t>& B)
{
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// The code and message of the EFitsException raised by Appel; 0 and an empty text when none.
inline std::pair<int, QString> Echec(const std::function<void()>& Appel)
{
    try {
        Appel();
    } catch (const EFitsException& e) {
        return {e.Code(), e.message()};
    }
    return {0, QString()};
}

inline int Code(const std::function<void()>& Appel)
{
    return Echec(Appel).first;
}

inline QString Message(const char* Classe, const QString& Texte, int Code)
{
    return QStringLiteral("Lumevant.%1\r%2\rCode %3").arg(QLatin1String(Classe), Texte).arg(Code);
}

// A memory stream whose reads or writes stop after a budget of bytes.
class TFluxCourt : public TMemoryStream {
public:
    TFluxCourt(std::vector<std::uint8_t> Bytes, std::int64_t Lecture, std::int64_t Ecriture)
        : TMemoryStream(std::move(Bytes)), FLecture(Lecture), FEcriture(Ecriture)
    {
    }
    std::int32_t Read(void* Buffer, std::int32_t Count) override
    {
        const auto n = std::int32_t(std::min<std::int64_t>(Count, FLecture));
        FLecture -= n;
        return TMemoryStream::Read(Buffer, n);
    }
    std::int32_t Write(const void* Buffer, std::int32_t Count) override
    {
        const auto n = std::int32_t(std::min<std::int64_t>(Count, FEcriture));
        FEcriture -= n;
        return TMemoryStream::Write(Buffer, n);
    }

private:
    std::int64_t FLecture;
    std::int64_t FEcriture;
};

} // namespace fitsessai
