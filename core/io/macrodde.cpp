/*
 * Cuts a macro line into a command and a file argument, then maps the command text to an enum
 * value. The two functions share no state: the first accepts any text and leaves unknown commands
 * to the second, which answers inconnue.
 */
#include "io/macrodde.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The extension of a file name, from its last ".", in the name after the last folder separator.
qsizetype DebutExtension(const QString& chemin)
{
    const qsizetype point = chemin.lastIndexOf(u'.');
    const qsizetype dossier = std::max(chemin.lastIndexOf(u'/'), chemin.lastIndexOf(u'\\'));
    // With "/a.b/essai" the dot at 2 lies before the separator at 4, so there is no extension;
    // with neither character, -1 > -1 is false and gives -1 too.
    return point > dossier ? point : -1;
}

} // namespace

TligneMacro DecoupeMacro(const QString& ligne)
{
    TligneMacro macro;
    const qsizetype o = ligne.indexOf(u'(');
    // Taking the last ")" keeps parentheses inside a name: "FILE|LOAD(a(1).tw3)" gives "a(1).tw3".
    const qsizetype c = ligne.endsWith(u')') ? ligne.size() - 1 : ligne.indexOf(u')');
    if (o < 0 || c < 0 || o > c) {
        macro.commande = ligne;
    } else {
        macro.commande = ligne.left(o);
        macro.argument = ligne.mid(o + 1, c - o - 1);
    }
    macro.brut = macro.argument;
    const qsizetype point = DebutExtension(macro.argument);
    macro.ext = point < 0 ? QString() : macro.argument.mid(point).toUpper();
    // An empty argument becomes ".TW3" as well, so only brut tells whether one was given.
    if (macro.ext != QLatin1String(".TTT") && macro.ext != QLatin1String(".TXT"))
        macro.argument = (point < 0 ? macro.argument : macro.argument.left(point)) + QStringLiteral(".TW3");
    return macro;
}

TcommandeMacro CommandeMacro(const QString& commande)
{
    static const std::array<std::pair<const char*, TcommandeMacro>, 8> commandes{{
        {"FILE|LOAD", TcommandeMacro::fileLoad},
        {"FILE|ADD", TcommandeMacro::fileAdd},
        {"CLIP|LOAD", TcommandeMacro::clipLoad},
        {"GET|GRID", TcommandeMacro::getGrid},
        {"CLIP|ADD", TcommandeMacro::clipAdd},
        {"CLIP|PLUS", TcommandeMacro::clipPlus},
        {"CLIP|ADDCOL", TcommandeMacro::clipAddCol},
        {"FOCUS", TcommandeMacro::focus},
    }};
    // Whole strings are compared, so "CLIP|ADD" cannot catch "CLIP|ADDCOL" whatever the table's
    // order.
    for (const auto& [nom, valeur] : commandes)
        if (commande.compare(QLatin1String(nom), Qt::CaseInsensitive) == 0)
            return valeur;
    return TcommandeMacro::inconnue;
}
