// The MathML page of the formula view: the texts of names and expression trees, the page of a
// document and its file.
#include "shell/mathml_Presentation.h"

#include "grandeurs_fixture.h"

#include "model/compile_arbre.h"
#include "util/tavutil_messages.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>
#include <utility>

namespace {

// How a MathML text reads once an XML reader has taken it: the characters of the tokens in
// order, a fraction as {numerator}/{denominator}, a power as base^{exponent}, a root as √{...},
// lower and upper limits as _{...}^{...}, a table as [cell : cell | ...]. A text that is not
// well-formed, or an element of the wrong number of terms, reads as "ERROR" and the reason.
QString Lecture(const QString& mathml)
{
    QXmlStreamReader xml(QStringLiteral("<m:math xmlns:m='http://www.w3.org/1998/Math/MathML'>") + mathml +
                         QStringLiteral("</m:math>"));
    struct Noeud {
        QString nom;
        QStringList enfants; // the readings of the child elements, or the text of a token
    };
    std::vector<Noeud> pile;
    QString resultat;
    const auto erreur = [](const QString& raison) { return QStringLiteral("ERROR ") + raison; };
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            pile.push_back({xml.name().toString(), {}});
            break;
        case QXmlStreamReader::Characters:
            if (pile.empty())
                break;
            // Words stand apart from what they join.
            if (const QString nom = pile.back().nom; nom == u"mtext")
                pile.back().enfants << u' ' + xml.text().toString().simplified() + u' ';
            else if (nom == u"mi" || nom == u"mn" || nom == u"mo")
                pile.back().enfants << xml.text().toString().simplified();
            else if (!xml.isWhitespace())
                return erreur(QStringLiteral("text outside a token: ") + xml.text().toString());
            break;
        case QXmlStreamReader::EndElement: {
            const Noeud n = pile.back();
            pile.pop_back();
            const QStringList& e = n.enfants;
            QString lu;
            const auto termes = [&](qsizetype attendus) { return e.size() == attendus; };
            if (n.nom == u"mfrac") {
                if (!termes(2))
                    return erreur(QStringLiteral("mfrac of %1 terms").arg(e.size()));
                lu = u'{' + e[0] + QStringLiteral("}/{") + e[1] + u'}';
            } else if (n.nom == u"msup") {
                if (!termes(2))
                    return erreur(QStringLiteral("msup of %1 terms").arg(e.size()));
                lu = e[0] + QStringLiteral("^{") + e[1] + u'}';
            } else if (n.nom == u"msubsup") {
                if (!termes(3))
                    return erreur(QStringLiteral("msubsup of %1 terms").arg(e.size()));
                lu = e[0] + QStringLiteral("_{") + e[1] + QStringLiteral("}^{") + e[2] + u'}';
            } else if (n.nom == u"msqrt") {
                lu = QStringLiteral("√{") + e.join(QString()) + u'}';
            } else if (n.nom == u"mtable") {
                lu = u'[' + e.join(QStringLiteral(" | ")) + u']';
            } else if (n.nom == u"mtr") {
                lu = e.join(QStringLiteral(" : "));
            } else if (QStringList{"math", "mrow", "mtd", "semantics", "mi", "mn", "mo", "mtext"}.contains(
                           n.nom)) {
                lu = e.join(QString());
            } else {
                return erreur(QStringLiteral("unknown element ") + n.nom);
            }
            if (pile.empty())
                resultat = lu;
            else
                pile.back().enfants << lu;
            break;
        }
        default:
            break;
        }
    }
    if (xml.hasError())
        return erreur(xml.errorString());
    return resultat.simplified();
}

class VueMathML : public DocumentGrandeurs {
protected:
    void SetUp() override
    {
        DocumentGrandeurs::SetUp();
        a = Ajoute("a");
        b = Ajoute("b");
        c = Ajoute("c");
    }
    void TearDown() override
    {
        pageMathML.clear();
        // The document's own model object comes back, so that no later test meets this one.
        if (modeleDocument)
            tabModeles[1] = std::move(modeleDocument);
        DocumentGrandeurs::TearDown();
    }
    std::unique_ptr<Tmodele> modeleDocument; // lent while a test puts its own in slot 1

    static Pelement G(Tgrandeur* g) { return NouvelleGrandeur(g); }
    static Pelement Op(char16_t op, Pelement g, Pelement d)
    {
        return NouvelOperateur(op, std::move(g), std::move(d));
    }
    static QString Texte(Pelement p) { return ElementMathML(p.get()); }
    // A calculated quantity of that kind whose tree is `arbre`.
    static Tgrandeur* Calculee(const QString& nom, TgenreCalcul genre, Pelement arbre,
                               const QString& expression)
    {
        Tgrandeur* g = Ajoute(nom, Variable, genre);
        g->fonct->calcul = std::move(arbre);
        g->fonct->expression = expression;
        return g;
    }

    Tgrandeur* a = nullptr;
    Tgrandeur* b = nullptr;
    Tgrandeur* c = nullptr;
    const QString A = "<m:mi>a</m:mi>";
    const QString B = "<m:mi>b</m:mi>";
    const QString C = "<m:mi>c</m:mi>";
};

TEST_F(VueMathML, NomsEtCaracteres)
{
    const std::pair<QString, QString> cas[] = {
        {"x", "<m:mi>x</m:mi>"},
        {"vx", "<m:mi mathvariant='italic'>vx</m:mi>"},
        // Ω and Υ as typed, not their accented forms Ώ and Ύ.
        {"Ω", "<m:mi>&#937;</m:mi>"},
        {"Υκρφ", "<m:mi mathvariant='italic'>&#933;&#1008;&#1009;&#981;</m:mi>"},
        {"Δθλ", "<m:mi mathvariant='italic'>&#916;&#952;&#955;</m:mi>"},
        {"x²⁻¹", "<m:mi mathvariant='italic'>x2-1</m:mi>"},
        {"t⁰⁴⁹⁺", "<m:mi mathvariant='italic'>t049+</m:mi>"},
        // What XML reserves is escaped; other characters stand as they are in the UTF-8 page.
        {"é°±", "<m:mi mathvariant='italic'>é°±</m:mi>"},
        {"a#%&", "<m:mi mathvariant='italic'>a#%&amp;</m:mi>"},
        {"≤≥<>", "<m:mi mathvariant='italic'>≤≥&lt;&gt;</m:mi>"},
    };
    for (const auto& [nom, texte] : cas) {
        SCOPED_TRACE(nom.toStdString());
        EXPECT_EQ(IdentMathML(nom), texte);
        EXPECT_EQ(Lecture(texte).isEmpty(), nom.isEmpty());
    }
    EXPECT_EQ(Lecture(IdentMathML("a#%&<")), "a#%&<");
    EXPECT_EQ(Lecture(IdentMathML("ΩΥΔ")), "ΩΥΔ");
}

TEST_F(VueMathML, OperateursEtParentheses)
{
    const auto N = [](double v) { return NouveauNombre(v); };
    const std::pair<Pelement, QString> cas[] = {
        {Op(u'+', G(a), G(b)), "a+b"},
        {Op(u'-', G(a), G(b)), "a-b"},
        {Op(u'=', G(a), G(b)), "a=b"},
        {Op(u'*', G(a), G(b)), "a·b"},
        {Op(u'<', G(a), G(b)), "a<b"},
        {Op(u'>', G(a), G(b)), "a>b"},
        {Op(u'/', G(a), G(b)), "{a}/{b}"},
        {Op(u'^', G(a), G(b)), "a^{b}"},
        {Op(u'@', G(a), G(b)), "arg(a+ⅈb)"},
        {Op(u'#', G(a), G(b)), "arg(a-ⅈb)"},
        {Op(u'&', G(a), G(b)), "arg(a+ⅈb)"},
        {Op(u'\u2264', G(a), G(b)), "a≤b"},
        {Op(u'\u2265', G(a), G(b)), "a≥b"},
        // The word operators, as the language spells them: no side goes missing.
        {Op(u'A', G(a), G(b)), "a AND b"},
        {Op(u'O', G(a), G(b)), "a OR b"},
        {Op(u'X', G(a), G(b)), "a XOR b"},
        {Op(u'N', G(a), G(b)), "a NAND b"},
        {Op(u'M', G(a), G(b)), "a MOD b"},
        // A sum on either side of a product, one subtracted, or an operation raised to a power
        // keeps its parentheses.
        {Op(u'*', Op(u'+', G(a), G(b)), G(c)), "(a+b)·c"},
        {Op(u'*', G(a), Op(u'-', G(b), G(c))), "a·(b-c)"},
        {Op(u'-', G(a), Op(u'-', G(b), G(c))), "a-(b-c)"},
        {Op(u'-', G(a), NouvelleFonction(oppose, G(b))), "a-(-b)"},
        {Op(u'*', G(a), NouvelleFonction(oppose, G(b))), "a·(-b)"},
        {Op(u'^', Op(u'+', G(a), G(b)), G(c)), "(a+b)^{c}"},
        {Op(u'^', Op(u'*', G(a), G(b)), G(c)), "(a·b)^{c}"},
        {Op(u'^', Op(u'/', G(a), G(b)), N(2)), "({a}/{b})^{2}"},
        {Op(u'^', N(-2), G(a)), "(-2)^{a}"},
        {Op(u'^', NouvelleFonction(oppose, G(a)), N(2)), "(-a)^{2}"},
        {NouvelleFonction(Carre, Op(u'+', G(a), G(b))), "(a+b)^{2}"},
        {NouvelleFonction(oppose, Op(u'+', G(a), G(b))), "-(a+b)"},
        // Neither a power's exponent nor a fraction's terms nor a sum's operands are wrapped.
        {Op(u'^', G(a), Op(u'-', G(b), G(c))), "a^{b-c}"},
        {Op(u'/', Op(u'+', G(a), G(b)), G(c)), "{a+b}/{c}"},
        {Op(u'+', G(a), Op(u'-', G(b), G(c))), "a+b-c"},
        {Op(u'^', Op(u'^', G(a), G(b)), G(c)), "(a^{b})^{c}"},
        {Op(u'^', G(a), Op(u'^', G(b), G(c))), "a^{b^{c}}"},
        // The word operators bind as loosely as a sum in the language: as operands they keep
        // their parentheses, and so do their compound operands; a chain of one reads as typed.
        {Op(u'M', G(a), Op(u'+', G(b), G(c))), "a MOD (b+c)"},
        {Op(u'M', Op(u'+', G(a), G(b)), G(c)), "(a+b) MOD c"},
        {Op(u'*', G(a), Op(u'M', G(b), G(c))), "a·(b MOD c)"},
        {Op(u'*', Op(u'M', G(a), G(b)), G(c)), "(a MOD b)·c"},
        {Op(u'-', G(a), Op(u'M', G(b), G(c))), "a-(b MOD c)"},
        {Op(u'+', Op(u'M', G(a), G(b)), G(c)), "(a MOD b)+c"},
        {Op(u'^', Op(u'M', G(a), G(b)), N(2)), "(a MOD b)^{2}"},
        {Op(u'A', Op(u'A', G(a), G(b)), G(c)), "a AND b AND c"},
        {Op(u'A', G(a), Op(u'O', G(b), G(c))), "a AND (b OR c)"},
        {NouvelleFonction(oppose, Op(u'M', G(a), G(b))), "-(a MOD b)"},
        // A condition has nothing to close its last branch: what follows it stays outside.
        {Op(u'+', NouveauSiAlorsSinon(Op(u'<', G(a), G(b)), G(b), G(c)), N(1)),
         "( if a<b , then b , else c)+1"},
        {Op(u'*', N(2), NouveauSiAlorsSinon(Op(u'<', G(a), G(b)), G(b), G(c))),
         "2·( if a<b , then b , else c)"},
        {Op(u'/', NouveauSiAlorsSinon(Op(u'<', G(a), G(b)), G(b), G(c)), N(2)),
         "{ if a<b , then b , else c}/{2}"},
    };
    for (const auto& [arbre, lecture] : cas) {
        SCOPED_TRACE(lecture.toStdString());
        EXPECT_EQ(Lecture(ElementMathML(arbre.get())), lecture);
    }
}

TEST_F(VueMathML, ChaqueFonctionSeLitCommeElleSEcrit)
{
    // Every function of the language on the operand a, then on a sum.
    const std::map<TCodeFonction, QString> propres = {
        {absolue, "|a|"}, {echelon, "Υ(a)"}, {oppose, "-a"},      {inverse, "{1}/{a}"},
        {Carre, "a^{2}"}, {racine, "√{a}"},  {CodeGamma, "Γ(a)"},
    };
    for (int code = 0; code < NbreCodesFonction; ++code) {
        const auto f = static_cast<TCodeFonction>(code);
        const auto trouve = propres.find(f);
        const QString attendu =
            trouve != propres.end() ? trouve->second : NomFonction(f).toLower() + QStringLiteral("(a)");
        SCOPED_TRACE(attendu.toStdString());
        EXPECT_EQ(Lecture(ElementMathML(NouvelleFonction(f, G(a)).get())), attendu);
        const QString somme = Lecture(ElementMathML(NouvelleFonction(f, Op(u'+', G(a), G(b))).get()));
        EXPECT_TRUE(somme.contains(QStringLiteral("a+b"))) << somme.toStdString();
        EXPECT_FALSE(somme.startsWith(QStringLiteral("ERROR"))) << somme.toStdString();
    }
    EXPECT_EQ(Lecture(ElementMathML(NouvelleFonction(sinus, G(a)).get())), "sin(a)");
}

TEST_F(VueMathML, NombresReferencesEtConditions)
{
    const std::pair<Pelement, QString> cas[] = {
        {NouveauNombre(2.5), "2.5"},
        {NouveauNombre(-1e-9), "-1E-9"},
        {Pelement(elementPi), "π"},
        {Pelement(elementJ), "ⅈ"},
        {NouvelleGrandeurIndicee(a, nullptr, nullptr, 2.6), "a(3)"},
        {NouvelleGrandeurIndicee(a, nullptr, nullptr, 2.5), "a(2)"},
        {NouvelleIncert(a), ""},
        {NouveauSiAlorsSinon(Op(u'<', G(a), G(b)), G(b), G(c)), "if a<b , then b , else c"},
    };
    for (const auto& [arbre, lecture] : cas) {
        SCOPED_TRACE(lecture.toStdString());
        EXPECT_EQ(Lecture(ElementMathML(arbre.get())), lecture);
    }
    EXPECT_EQ(ElementMathML(nullptr), "");
}

TEST_F(VueMathML, ConditionsEnCascade)
{
    // a<b gives b, else a>c gives c, then a link without test and value holding the final a.
    Pelement fin = NouveauPieceWise(nullptr, nullptr, G(a));
    Pelement deuxieme = NouveauPieceWise(Op(u'>', G(a), G(c)), G(c), std::move(fin));
    Pelement premier = NouveauPieceWise(Op(u'<', G(a), G(b)), G(b), std::move(deuxieme));
    EXPECT_EQ(Lecture(ElementMathML(premier.get())), "{[a<b : b | a>c : c | : | else : a]");
}

TEST_F(VueMathML, FonctionsDeColonne)
{
    const auto Glb = [](TCodeFonctionGlb code, Pelement g, Pelement d, Pelement f, Tgrandeur* x,
                        Tgrandeur* y) {
        return NouvelleFonctionGlb(code, std::move(g), std::move(d), std::move(f), x, y);
    };
    const QString muette = tabGrandeurs[cMuette]->nom;
    const std::pair<Pelement, QString> cas[] = {
        {Glb(Moyenne, nullptr, nullptr, nullptr, a, nullptr), "avg(a)"},
        {Glb(Maximum, nullptr, nullptr, nullptr, a, nullptr), "max(a)"},
        // PENTE(y,x) and its kin take the ordinate first, as they are typed (here y = b, x = a).
        {Glb(Pente, nullptr, nullptr, nullptr, a, b), "slope(b,a)"},
        {Glb(Origine, nullptr, nullptr, nullptr, a, b), "origin(b,a)"},
        {Glb(CodeCorrelation, nullptr, nullptr, nullptr, a, b), "corr(b,a)"},
        {Glb(Phase, nullptr, nullptr, nullptr, a, b), "phase(b,a)"},
        {Glb(Surface, nullptr, nullptr, nullptr, a, b), "area(b,a)"},
        {Glb(Integrale, G(b), nullptr, nullptr, a, nullptr), "intg(b,a)"},
        {Glb(Harmonique, G(b), G(c), nullptr, a, nullptr), "harm(a,b,c)"},
        {Glb(Derivee, nullptr, nullptr, nullptr, a, b), "{db}/{da}"},
        {Glb(DeriveeSeconde, nullptr, nullptr, nullptr, a, b), "{d^{2}b}/{da^{2}}"},
        {Glb(cCnp, G(a), G(b), nullptr, nullptr, nullptr), "C_{b}^{a}"},
        // The others as they are typed, every operand in its place.
        {Glb(cCreneau, G(a), G(b), nullptr, nullptr, nullptr), "creneau(a,b)"},
        {Glb(cCreneau, G(a), G(b), G(c), nullptr, nullptr), "creneau(a,b,c)"},
        {Glb(cTriangle, G(a), G(b), nullptr, nullptr, nullptr), "triangle(a,b)"},
        {Glb(cPoisson, G(a), nullptr, nullptr, b, nullptr), "poisson(b,a)"},
        {Glb(cGauss, G(a), G(b), nullptr, c, nullptr), "gauss(c,a,b)"},
        {Glb(cBessel, G(a), G(b), nullptr, nullptr, nullptr), "bessel(a,b)"},
        {Glb(cPeigne, G(a), G(b), nullptr, nullptr, nullptr), "peigne(a,b)"},
        {Glb(cPhaseModulo, G(a), G(b), nullptr, c, nullptr), "modul(c,a,b)"},
        {Glb(MoyenneAll, G(b), nullptr, nullptr, nullptr, nullptr), "mean(b)"},
        {Glb(Somme, G(b), nullptr, nullptr, nullptr, nullptr), "sum(b)"},
        {Glb(Equation, G(a), nullptr, nullptr, nullptr, nullptr), "a"},
        {Glb(FonctionPage, nullptr, nullptr, nullptr, nullptr, nullptr), "Page"},
        {Glb(IntegraleDefinie, G(a), G(b), G(c), nullptr, nullptr), "∫_{b}^{c}ad" + muette},
        {Glb(Enveloppe, G(b), nullptr, nullptr, a, nullptr), "env(a,b)"},
    };
    for (const auto& [arbre, lecture] : cas) {
        SCOPED_TRACE(lecture.toStdString());
        EXPECT_EQ(Lecture(ElementMathML(arbre.get())), lecture);
    }
}

TEST_F(VueMathML, PageDuDocument)
{
    // Without calculated quantities and models: only the heading between the head and the end.
    ConstruitPageMathML();
    ASSERT_EQ(pageMathML.size(), 25);
    EXPECT_EQ(pageMathML.first(), "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD W3 HTML//EN\">");
    EXPECT_EQ(pageMathML[4], "<title>Tavinexo</title>");
    EXPECT_EQ(pageMathML[6], "<?import namespace=\"m\" implementation=\"#MathPlayer\" ?>");
    EXPECT_EQ(pageMathML.mid(21),
              (QStringList{"</head>", "<body>", "<p><b>Phys. quantities</b></p>", "</body>"}));

    Calculee("y", g_fonction, Op(u'*', G(a), G(b)), "a*b");
    Calculee("z", g_diff1, G(a), "a");
    Calculee("w", g_diff2, G(b), "b");
    Calculee("d2", g_deriveeSeconde, G(c), "DIFF2(c,a)");
    Calculee("e", g_deriveeSeconde, G(c), "");
    Calculee("lisse", g_lissageCentre, G(c), "LISSE(c)");
    Calculee("I", g_integrale, NouvelleFonctionGlb(Integrale, G(b), nullptr, nullptr, a, nullptr),
             "INTG(b,a)");
    Calculee("s", g_fonction, NouvelleFonction(sinus, Op(u'/', G(a), G(b))), "sin(a/b)");
    auto modele = std::make_unique<Tmodele>();
    modele->addrY = c;
    modele->calcul = Op(u'*', G(a), NouveauNombre(3));
    modeleDocument = std::exchange(tabModeles[1], std::move(modele));
    NbreModeles = 1;
    ConstruitPageMathML();
    // Each formula is one math element whose semantics hold a single row.
    QStringList lignes;
    for (const QString& ligne : pageMathML.mid(23)) {
        if (!ligne.startsWith("<m:math"))
            lignes << ligne;
        else if (ligne.startsWith("<m:math display='block'><m:semantics><m:mrow>") ||
                 ligne.startsWith("<m:math display='block'> <m:semantics><m:mrow>"))
            lignes << Lecture(
                ligne.mid(ligne.indexOf("<m:semantics>")).chopped(QStringLiteral("</m:math>").size()));
        else
            lignes << "not one row: " + ligne;
    }
    EXPECT_EQ(lignes, (QStringList{"<p><b>Phys. quantities</b></p>", "y=a·b", "<br/>", "z′=a", "<br/>",
                                   "w″=b", "<br/>", "d2=c", "<br/>", "<br/>", "I=∫bda", "<br/>",
                                   "s=sin({a}/{b})", "<br/>", "<p><b>Fit</b></p>", "c=a·3", "</body>"}));
}

TEST_F(VueMathML, FichierEnUTF8AvecSignature)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    // Not in the user's folder, where a page of that name may be the user's own.
    const QString avant = repertoireDocuments;
    repertoireDocuments = dossier.path() + '/';
    EXPECT_TRUE(FichierPageMathML().endsWith("/essai.html"));
    EXPECT_NE(QFileInfo(FichierPageMathML()).absolutePath(), QFileInfo(dossier.path()).absoluteFilePath());
    EXPECT_EQ(FichierPageMathML(), FichierPageMathML());
    repertoireDocuments = avant;

    DebutPageMathML("Étude de θ");
    FinPageMathML();
    const QString nom = dossier.filePath("essai.html");
    SauvePageMathML(nom);
    QFile fichier(nom);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QByteArray octets = fichier.readAll();
    EXPECT_TRUE(octets.startsWith("\xEF\xBB\xBF<!DOCTYPE HTML"));
    EXPECT_TRUE(octets.contains(QStringLiteral("<title>Étude de θ</title>\n").toUtf8()));
    EXPECT_TRUE(octets.endsWith("<body>\n</body>\n"));
    EXPECT_THROW(SauvePageMathML(dossier.filePath("absent/essai.html")), EInOutError);
}

} // namespace
