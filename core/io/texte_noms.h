#pragma once
// What the names dialog does, without its window: tables whose column names came from a weather
// station or from no header at all ("var1", "var2"...) get the names, units and meanings the user
// chose for them the last time, kept in three sections of the user settings file. The key of
// each entry is the name the table gave (the reference name); its values are the name, the unit
// and the meaning chosen.
#include <QString>
#include <QStringList>

#include <vector>

inline const QString sectionNomMeteo = QStringLiteral("NomMeteo");
inline const QString sectionUniteMeteo = QStringLiteral("UniteMeteo");
inline const QString sectionSignifMeteo = QStringLiteral("SignifMeteo");

class TnomsMeteo {
public:
    // One row of the dialog: one variable of the document.
    struct Tligne {
        QString signification;
        QString nom;
        QString unite;
        bool operator==(const Tligne&) const = default;
    };

    // The remembered entries, in the order of the file: the reference names and, for each, the
    // name, unit and meaning chosen.
    QStringList NomRef, NomMeteo, UniteMeteo, SignifMeteo;
    // For each variable, its entry in those lists.
    std::vector<int> IndexMeteo;
    // The meanings are typed by the user (a table without header); a weather station's meanings
    // are its own header words and stay.
    bool significationModifiable = false;

    // Reads the remembered entries of the settings file; a file that cannot be read gives those
    // read before the fault.
    void Lit(const QString& fichier);
    // As the dialog opens: a table without header first takes the reference names of the last
    // table in their order; then every variable whose name is a reference name takes what was
    // chosen for it, and every other becomes an entry of its own. Gives the rows to show.
    std::vector<Tligne> Prepare();
    // OK: the rows typed, in order. Each variable takes its name and unit without blanks (the name
    // keeps only printable characters up to "z"), and its meaning when the meanings are typed;
    // the choice is remembered in the settings file. A name the name check refuses stops there:
    // its row is given, with the reason in texteErreurCompile, and the rows after it are not
    // taken. -1 when every row was taken.
    int Accepte(const std::vector<Tligne>& lignes, const QString& fichier);

private:
    int IndexReference(const QString& nom) const;
};
