#pragma once
// Helpers of the data frame and spectrum tests: FITS units built card by card, big-endian
// samples, and the code and message of a failure.
#include "fits/LumevantCommon.h"

#include <QString>
#include <QStringList>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace uniteessai {

using namespace Lumevant;
using TOctets = std::vector<std::uint8_t>;

// A value card in fixed format: keyword, "= ", the value ending in column 30.
inline QString Valeur(const QString& MotCle, const QString& Texte)
{
    return (MotCle + QString(8, QLatin1Char(' '))).left(8) + QStringLiteral("= ") + Texte.rightJustified(20);
}

// The header of the cards, then END, blank to whole blocks.
inline TOctets Entete(const QStringList& Cartes)
{
    QString texte;
    for (const QString& c : Cartes) {
        texte += c.leftJustified(80, QLatin1Char(' '), true);
    }
    texte += QStringLiteral("END").leftJustified(80);
    while (texte.size() % 2880 != 0) {
        texte += QLatin1Char(' ');
    }
    const QByteArray b = texte.toLatin1();
    return TOctets(b.begin(), b.end());
}

// The header of a primary unit: SIMPLE, BITPIX, NAXIS and its axes, then the other cards.
inline TOctets EntetePrimaire(int BitPix, const std::vector<int>& Axes, const QStringList& Autres = {})
{
    QStringList cartes{Valeur("SIMPLE", "T"), Valeur("BITPIX", QString::number(BitPix)),
                       Valeur("NAXIS", QString::number(Axes.size()))};
    for (std::size_t k = 0; k < Axes.size(); ++k) {
        cartes << Valeur(QStringLiteral("NAXIS%1").arg(k + 1), QString::number(Axes[k]));
    }
    return Entete(cartes + Autres);
}

inline TOctets operator+(TOctets A, const TOctets& B)
{
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// Zeros up to the next whole block.
inline TOctets Bourre(TOctets A)
{
    A.resize((A.size() + 2879) / 2880 * 2880, 0);
    return A;
}

// Samples of one stored type, big-endian.
template <typename T> TOctets GrosBout(const std::vector<T>& Valeurs)
{
    TOctets octets;
    for (const T v : Valeurs) {
        std::uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        for (std::size_t i = sizeof(T); i-- > 0;) {
            octets.push_back(b[i]);
        }
    }
    return octets;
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

inline QString Message(const char* Classe, const QString& Texte, int Code)
{
    return QStringLiteral("Lumevant.%1\r%2\rCode %3")
        .arg(QLatin1String(Classe), Texte)
        .arg(Code, 4, 10, QLatin1Char('0'));
}

} // namespace uniteessai
