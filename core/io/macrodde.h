#pragma once
// The macro lines that outside programs send to the exchange form: a command, optionally
// followed by an argument in parentheses, such as "FILE|LOAD(/data/essai.tw3)".
#include <QString>
#include <cstdint>

enum class TcommandeMacro : std::uint8_t {
    inconnue,
    fileLoad,   // "FILE|LOAD"
    fileAdd,    // "FILE|ADD"
    clipLoad,   // "CLIP|LOAD"
    getGrid,    // "GET|GRID"
    clipAdd,    // "CLIP|ADD"
    clipPlus,   // "CLIP|PLUS"
    clipAddCol, // "CLIP|ADDCOL"
    focus,      // "FOCUS"
};

struct TligneMacro {
    QString commande;
    // The argument as it was written.
    QString brut;
    // The argument as a file name: its extension becomes ".TW3" unless it is a text table's.
    QString argument;
    // The argument's own extension, upper-cased, from before that renaming.
    QString ext;
};

// Cuts a macro line. The argument runs to the last ")" when the line ends with one, else to the
// first; a line without both parentheses in that order is all command. The command is not
// trimmed, so that "FILE|LOAD (x)" is no known command.
TligneMacro DecoupeMacro(const QString& ligne);
// The command compared without letter case.
TcommandeMacro CommandeMacro(const QString& commande);
