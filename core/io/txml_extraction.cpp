/*
 * Scans the raw bytes of an XML document once, left to right, without building a tree, and cuts
 * the plain text of chosen columns out of them. The scan keeps a stack of open element names to
 * know where it stands. Each cut appends the bytes since the previous cut, then a numbered marker,
 * to the new text, and records a view of the text skipped. When nothing is cut, the input itself
 * is handed over.
 */
#include "io/txml_extraction.h"

#include <algorithm>
#include <cstring>

namespace {

// The encoding the declaration names lets a byte "<" be the character "<".
bool EncodageCompatible(QByteArrayView octets)
{
    // UTF-16 shows itself by its byte order mark, or by a zero byte beside the first ASCII
    // character.
    if (octets.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(octets[0]);
        const auto b1 = static_cast<unsigned char>(octets[1]);
        if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0xFF && b1 == 0xFE) || b0 == 0 || b1 == 0)
            return false;
    }
    // XML without a declaration is UTF-8 by default, in which a byte below 0x80 is only ever an
    // ASCII character.
    if (!octets.startsWith("<?xml"))
        return true;
    const qsizetype fin = octets.indexOf("?>");
    if (fin < 0)
        return false;
    const QByteArray declaration = octets.first(fin).toByteArray();
    const qsizetype cle = declaration.indexOf("encoding");
    if (cle < 0)
        return true;
    qsizetype p = declaration.indexOf('=', cle);
    if (p < 0)
        return false;
    ++p;
    while (p < declaration.size() && (declaration[p] == ' ' || declaration[p] == '\t'))
        ++p;
    if (p >= declaration.size() || (declaration[p] != '"' && declaration[p] != '\''))
        return false;
    const qsizetype q = declaration.indexOf(declaration[p], p + 1);
    if (q < 0)
        return false;
    const QByteArray nom = declaration.mid(p + 1, q - p - 1).toLower();
    // Prefixes cover whole families: "ISO-8859-15", lowered, passes by "iso-8859", while "utf-16"
    // matches nothing and is refused.
    for (const char* compatible : {"utf-8", "utf8", "us-ascii", "ascii", "iso-8859", "latin", "windows-125", "cp125"})
        if (nom.startsWith(compatible))
            return true;
    return false;
}

bool Blanc(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Text that means itself: ASCII characters an element's text may hold, no reference ("&"), no
// "]" (which could close "]]>").
bool TextePlat(QByteArrayView texte)
{
    // Refusing bytes from 0x80 up makes the text read the same in each accepted encoding, so a
    // reader may take it as Latin-1.
    return std::all_of(texte.begin(), texte.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= 0x20 && u < 0x80 && c != '&' && c != ']') || Blanc(c);
    });
}

class Tanalyse {
public:
    explicit Tanalyse(const QByteArray& octets) : octets_(octets), d_(octets.constData()), n_(octets.size()) {}

    TlistesExtraites Extrait()
    {
        TlistesExtraites resultat;
        if (EncodageCompatible(octets_))
            Parcourt(resultat);
        if (resultat.listes.empty()) {
            // QByteArray shares its data, so this hands over the document without copying it.
            resultat.texte = octets_;
            return resultat;
        }
        // The tail after the last cut. A scan that stopped early on an unclosed tag ends here too:
        // its cuts stand and the rest follows unchanged, for the XML parser to judge.
        resultat.texte.append(d_ + copie_, n_ - copie_);
        return resultat;
    }

private:
    // The position of motif from p on; -1 when absent.
    qsizetype Cherche(const char* motif, qsizetype p) const
    {
        const qsizetype q = QByteArrayView(d_ + p, n_ - p).indexOf(motif);
        return q < 0 ? -1 : p + q;
    }

    bool Commence(qsizetype p, const char* motif) const
    {
        return QByteArrayView(d_ + p, n_ - p).startsWith(motif);
    }

    // The end of a name that begins at p.
    qsizetype FinNom(qsizetype p) const
    {
        while (p < n_ && !Blanc(d_[p]) && d_[p] != '/' && d_[p] != '>')
            ++p;
        return p;
    }

    // The ">" that ends the tag begun before p, past quoted attribute values; -1 when none.
    qsizetype FinBalise(qsizetype p) const
    {
        // A ">" inside quotes does not end the tag: in <A Name="x>y"> the jump to the closing
        // quote passes over it.
        while (p < n_) {
            const char c = d_[p];
            if (c == '"' || c == '\'') {
                const void* q = std::memchr(d_ + p + 1, c, static_cast<std::size_t>(n_ - p - 1));
                if (q == nullptr)
                    return -1;
                p = static_cast<const char*>(q) - d_ + 1;
            } else if (c == '>') {
                return p;
            } else {
                ++p;
            }
        }
        return -1;
    }

    // The element just opened is a column of a variable of the root.
    bool Colonne() const
    {
        // The stack already holds the element just opened, so exactly three names means root,
        // variable, column; the same names nested deeper do not count.
        if (pile_.size() != 3 || pile_[0] != "Tavinexo" || pile_[1] != "VARIABLE")
            return false;
        return pile_[2] == "Valeur" || pile_[2] == "ValIncert";
    }

    void Parcourt(TlistesExtraites& resultat)
    {
        qsizetype p = 0;
        while (p < n_) {
            const void* trouve = std::memchr(d_ + p, '<', static_cast<std::size_t>(n_ - p));
            if (trouve == nullptr)
                return;
            p = static_cast<const char*>(trouve) - d_;
            // Markup whose content is no element's text.
            if (Commence(p, "<!--") || Commence(p, "<![CDATA[") || Commence(p, "<?")) {
                const char* fin = Commence(p, "<!--") ? "-->" : Commence(p, "<?") ? "?>" : "]]>";
                const qsizetype q = Cherche(fin, p + 2);
                if (q < 0)
                    return;
                p = q + static_cast<qsizetype>(std::strlen(fin));
                continue;
            }
            // A document type may declare entities: the document stays as it is.
            if (Commence(p, "<!")) {
                // An empty list is what makes Extrait() hand over the original bytes, so cuts
                // already made are dropped here.
                resultat.listes.clear();
                copie_ = 0;
                resultat.texte.clear();
                return;
            }
            if (Commence(p, "</")) {
                const qsizetype q = FinBalise(p + 2);
                if (q < 0)
                    return;
                // The name is not compared with the top of the stack, and a stray end tag on an
                // empty stack is ignored; matching tags is left to the XML parser.
                if (!pile_.empty())
                    pile_.pop_back();
                p = q + 1;
                continue;
            }
            const qsizetype debutNom = p + 1;
            const qsizetype finNom = FinNom(debutNom);
            const qsizetype q = FinBalise(finNom);
            if (q < 0)
                return;
            p = q + 1;
            // A self-closed element has no end tag to pop it, so it is never pushed.
            if (d_[q - 1] == '/')
                continue;
            pile_.push_back(QByteArrayView(d_ + debutNom, finNom - debutNom));
            // p is passed by value: the scan resumes at the start of the text and meets the end
            // tag itself, which pops the element.
            if (Colonne())
                Extrait(resultat, p);
        }
    }

    // The text that begins at p, up to the end tag of its element, set aside when it is plain.
    void Extrait(TlistesExtraites& resultat, qsizetype p)
    {
        const void* trouve = std::memchr(d_ + p, '<', static_cast<std::size_t>(n_ - p));
        if (trouve == nullptr)
            return;
        const qsizetype q = static_cast<const char*>(trouve) - d_;
        const QByteArrayView texte(d_ + p, q - p);
        const QByteArrayView nom = pile_.back();
        // The first "<" after the text must open this element's end tag. A child, comment or CDATA
        // section there leaves the column in place.
        if (texte.isEmpty() || !TextePlat(texte) || !Commence(q, "</") ||
            !QByteArrayView(d_ + q + 2, n_ - q - 2).startsWith(nom))
            return;
        // The name must end here: "</Valeur2>" begins with "Valeur" but is not its end tag.
        const qsizetype apresNom = q + 2 + nom.size();
        if (apresNom >= n_ || (d_[apresNom] != '>' && !Blanc(d_[apresNom])))
            return;
        // For the first cut, <Valeur>1 2 3</Valeur> becomes <Valeur><?tavinexo-liste 0?></Valeur>.
        // The index is the list's size before push_back, so it must be written first; copie_ then
        // moves to the end tag, leaving the text out.
        resultat.texte.append(d_ + copie_, p - copie_);
        resultat.texte.append("<?");
        resultat.texte.append(cibleListeExtraite.toLatin1());
        resultat.texte.append(' ');
        resultat.texte.append(QByteArray::number(static_cast<qulonglong>(resultat.listes.size())));
        resultat.texte.append("?>");
        resultat.listes.push_back(texte);
        copie_ = q;
    }

    const QByteArray& octets_;
    const char* d_;
    qsizetype n_;
    qsizetype copie_ = 0; // the bytes before it are in the text handed over
    // Names of the open elements, outermost first, as views into the input bytes.
    std::vector<QByteArrayView> pile_;
};

} // namespace

TlistesExtraites ExtraitListes(const QByteArray& octets)
{
    // Each call needs a new Tanalyse, since copie_ and the stack are not reset between runs.
    return Tanalyse(octets).Extrait();
}
