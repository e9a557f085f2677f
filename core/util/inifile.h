#pragma once
// Settings files in the INI text form, held whole in memory.
//
// The file is read once when the object is made; lookups never touch the disk, and writes change
// only the copy in memory until UpdateFile stores it. The rules are those of the INI files the
// program has always kept:
// - section and key names are compared without letter case;
// - the first occurrence wins: a key met twice reads as its first value, and a section met twice
//   reads as one section holding the keys of both in file order;
// - values are kept as written (blanks around the key and the value dropped, nothing unescaped,
//   no quotes removed);
// - integers are read in decimal or hexadecimal ("$1F", "0x1F"); Booleans are written "1" or "0"
//   and read as integers that are true when not 0;
// - a missing file, a missing key or a value that is not a number reads as the default of the
//   lookup;
// - writing never raises: a file that cannot be written (read-only, missing folder...) is left as
//   it was and UpdateFile answers false.
// Lines beginning with ";" are comments; like blank lines and lines before the first section,
// they are dropped when the file is written back.
#include <QString>
#include <QStringList>
#include <vector>

class TfichierIni {
public:
    // Reads the whole file; a missing or unreadable file gives an empty store. Files whose
    // section names are data rather than names of settings (titles of constants, where "g" and
    // "G" are two constants) tell letter cases apart in section names.
    explicit TfichierIni(const QString& nomFichier, Qt::CaseSensitivity casseSections = Qt::CaseInsensitive);

    const QString& NomFichier() const { return nomFichier_; }
    // The file existed and could be read when the object was made.
    bool FichierLu() const { return fichierLu_; }

    QString ReadString(const QString& section, const QString& cle, const QString& defaut) const;
    int ReadInteger(const QString& section, const QString& cle, int defaut) const;
    bool ReadBool(const QString& section, const QString& cle, bool defaut) const;

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& cle) const;
    // Section names in file order.
    QStringList ReadSections() const;
    // Key names of a section in file order, each once.
    QStringList ReadSection(const QString& section) const;
    // Every line of a section in file order, as "key=value" (a line written without "=" as it
    // stands), duplicates included.
    QStringList ReadSectionValues(const QString& section) const;

    // Sets the first occurrence of the key, or adds the key at the end of its section (the section
    // is added at the end of the file when missing).
    void WriteString(const QString& section, const QString& cle, const QString& valeur);
    void WriteInteger(const QString& section, const QString& cle, int valeur);
    void WriteBool(const QString& section, const QString& cle, bool valeur);
    // Removes every occurrence of the key in the section.
    void DeleteKey(const QString& section, const QString& cle);
    // Removes the section with all its keys.
    void EraseSection(const QString& section);

    // Stores the whole content in the file, in UTF-8. False when the file could not be written;
    // the file is then left as it was.
    bool UpdateFile() const;

    // Reads an integer as the settings files write them; false when the text is not one.
    static bool TexteVersEntier(const QString& texte, int& valeur);

private:
    struct Ligne {
        QString cle;    // empty for a line without "="
        QString valeur; // the text after "=", or the whole line when there is no "="
        bool avecEgal = true;
    };
    struct Section {
        QString nom;
        std::vector<Ligne> lignes;
    };

    const Section* trouve(const QString& section) const;
    Section* trouve(const QString& section);
    const Ligne* trouveCle(const QString& section, const QString& cle) const;
    void lit(const QByteArray& contenu);

    bool MemeSection(const QString& a, const QString& b) const;

    QString nomFichier_;
    Qt::CaseSensitivity casseSections_;
    bool fichierLu_ = false;
    std::vector<Section> sections_;
};
