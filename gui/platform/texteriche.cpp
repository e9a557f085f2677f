#include "platform/texteriche.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace plateforme {

namespace {

void EcritTexte(QByteArray& rtf, const QString& texte)
{
    for (const QChar c : texte) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            rtf += '\\';
            rtf += static_cast<char>(u);
        } else if (u == u'\t') {
            rtf += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            rtf += static_cast<char>(u);
        } else if (u >= 0x80) {
            // RTF writes its Unicode escapes as signed 16-bit numbers, with "?" for readers
            // that know none.
            rtf += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
    }
}

} // namespace

QByteArray TexteRTF(std::span<const TparagrapheRTF> paragraphes, const QString& police,
                    std::span<const int> tabulations)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil ";
    EcritTexte(rtf, police);
    rtf += ";}}\n\\pard";
    // Twips: twenty to the point.
    for (const int t : tabulations)
        rtf += "\\tx" + QByteArray::number(t * 20);
    rtf += "\\f0";
    int taille = -1;
    // A control word that the text follows ends with a blank, which readers drop; the line break
    // after "\par" ends it as well, and a blank there would begin the paragraph.
    bool motDeControle = true;
    for (std::size_t i = 0; i < paragraphes.size(); ++i) {
        const TparagrapheRTF& p = paragraphes[i];
        if (p.taille != taille) {
            taille = p.taille;
            rtf += "\\fs" + QByteArray::number(taille * 2);
            motDeControle = true;
        }
        if (motDeControle)
            rtf += ' ';
        EcritTexte(rtf, p.texte);
        if (i + 1 < paragraphes.size())
            rtf += "\\par\n";
        motDeControle = false;
    }
    rtf += "}\n";
    return rtf;
}

void CopieTexteRiche(const QString& texte, const QByteArray& rtf)
{
    auto* donnees = new QMimeData;
    donnees->setText(texte);
    donnees->setData(QStringLiteral("text/rtf"), rtf);
    QGuiApplication::clipboard()->setMimeData(donnees);
}

} // namespace plateforme
