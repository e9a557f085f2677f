// The MathML page of the formula view: the texts of names and expression trees, the page of a
// document and its file.
#include "shell/mathml_Presentation.h"

#include "grandeurs_fixture.h"

#include "model/compile_arbre.h"
#include "util/tavutil_messages.h"

#include <QFile>
#include <QTemporaryDir>
#include <utility>

namespace {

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
        {"Ω", "<m:mi>&#911;</m:mi>"},
        {"Υκρφ", "<m:mi mathvariant='italic'>&#910;&#1008;&#1009;&#981;</m:mi>"},
        {"Δθλ", "<m:mi mathvariant='italic'>&#916;&#952;&#955;</m:mi>"},
        {"x²⁻¹", "<m:mi mathvariant='italic'>x2-1</m:mi>"},
        {"t⁰⁴⁹⁺", "<m:mi mathvariant='italic'>t049+</m:mi>"},
        {"é°±", "<m:mi mathvariant='italic'>\\eacute\\degres\\pm</m:mi>"},
        {"a#%&", "<m:mi mathvariant='italic'>a&#&%&&</m:mi>"},
        {"≤≥", "<m:mi mathvariant='italic'>\\leq\\geq</m:mi>"},
    };
    for (const auto& [nom, texte] : cas) {
        SCOPED_TRACE(nom.toStdString());
        EXPECT_EQ(IdentMathML(nom), texte);
    }
}

TEST_F(VueMathML, OperateursEtParentheses)
{
    const QString AplusB = "<m:mrow>" + A + "<m:mo>+</m:mo>" + B + "</m:mrow>";
    const QString BmoinsC = "<m:mrow>" + B + "<m:mo>-</m:mo>" + C + "</m:mrow>";
    const std::pair<Pelement, QString> cas[] = {
        {Op(u'+', G(a), G(b)), AplusB},
        {Op(u'=', G(a), G(b)), "<m:mrow>" + A + "<m:mo>=</m:mo>" + B + "</m:mrow>"},
        {Op(u'*', G(a), G(b)), "<m:mrow>" + A + "<m:mo>&#x00B7;</m:mo>" + B + "</m:mrow>"},
        {Op(u'<', G(a), G(b)), "<m:mrow>" + A + "<m:mo>&lt;</m:mo>" + B + "</m:mrow>"},
        {Op(u'>', G(a), G(b)), "<m:mrow>" + A + "<m:mo>&gt;</m:mo>" + B + "</m:mrow>"},
        {Op(u'/', G(a), G(b)), "<m:mfrac>" + A + B + "</m:mfrac>"},
        {Op(u'^', G(a), G(b)), "<m:msup>" + A + B + "</m:msup>"},
        {Op(u'@', G(a), G(b)), "arg(" + A + "<m:mo>+</m:mo><m:mi>&ImaginaryI;</m:mi>" + B + ")"},
        {Op(u'#', G(a), G(b)), "arg(" + A + "<m:mo>-</m:mo><m:mi>&ImaginaryI;</m:mi>" + B + ")"},
        {Op(u'&', G(a), G(b)),
         "<m:mi type='function'>arg</m:mi>(" + A + "+<m:mi>&ImaginaryI;</m:mi>" + B + ")"},
        {Op(u'A', G(a), G(b)), ""},
        // A sum on the left of a product gets parentheses, a difference on its right a fence.
        {Op(u'*', Op(u'+', G(a), G(b)), G(c)),
         "<m:mrow><m:mo>(</m:mo>" + AplusB + "<m:mo>)</m:mo><m:mo>&#x00B7;</m:mo>" + C + "</m:mrow>"},
        {Op(u'*', G(a), Op(u'-', G(b), G(c))),
         "<m:mrow>" + A + "<m:mo>&#x00B7;</m:mo><m:mfenced>" + BmoinsC + "</m:mfenced></m:mrow>"},
        {Op(u'^', Op(u'+', G(a), G(b)), G(c)),
         "<m:msup><m:mo>(</m:mo>" + AplusB + "<m:mo>)</m:mo>" + C + "</m:msup>"},
        // Neither a power's exponent nor a fraction's terms nor a sum's operands are wrapped.
        {Op(u'^', G(a), Op(u'-', G(b), G(c))), "<m:msup>" + A + BmoinsC + "</m:msup>"},
        {Op(u'/', Op(u'+', G(a), G(b)), G(c)), "<m:mfrac>" + AplusB + C + "</m:mfrac>"},
        {Op(u'+', G(a), Op(u'-', G(b), G(c))), "<m:mrow>" + A + "<m:mo>+</m:mo>" + BmoinsC + "</m:mrow>"},
    };
    for (const auto& [arbre, texte] : cas) {
        SCOPED_TRACE(texte.toStdString());
        EXPECT_EQ(ElementMathML(arbre.get()), texte);
    }
}

TEST_F(VueMathML, FonctionsNombresEtReferences)
{
    const auto F = [this](TCodeFonction code) { return NouvelleFonction(code, G(a)); };
    const std::pair<Pelement, QString> cas[] = {
        {F(absolue), "<m:mo>|</m:mo>" + A + "<m:mo>|</m:mo>"},
        {F(echelon), "<m:mo>&#910;</m:mo><m:mo>(</m:mo>)" + A + "<m:mo>)</m:mo>)"},
        {F(oppose), "<m:mrow><m:mo>-</m:mo>" + A + "</m:mrow>"},
        {F(inverse), "<m:mfrac><m:mn>1</m:mn>" + A + "</m:mfrac>"},
        {F(Carre), "<m:msup>" + A + "<m:mn>2</m:mn></m:msup>"},
        {F(racine), "<m:msqrt><m:mrow>" + A + "</m:mrow></m:msqrt>"},
        {F(CodeGamma), "<m:mo>&#915;</m:mo><m:mo>(</m:mo>)" + A + "<m:mo>)</m:mo>)"},
        {F(sinus), "<m:mi type='function'>sin</m:mi><m:mo>(</m:mo>)" + A + "<m:mo>)</m:mo>)"},
        {F(exponentielle), "<m:mi type='function'>exp</m:mi><m:mo>(</m:mo>)" + A + "<m:mo>)</m:mo>)"},
        {NouveauNombre(2.5), "<m:mn>2.5</m:mn>"},
        {NouveauNombre(-1e-9), "<m:mn>-1E-9</m:mn>"},
        {Pelement(elementPi), "<m:mi>&#960;</m:mi>"},
        {Pelement(elementJ), "<m:mi>&ImaginaryI;</m:mi>"},
        {NouvelleGrandeurIndicee(a, nullptr, nullptr, 2.6), A + "<m:mfenced><m:mn>3</m:mn></m:mfenced>"},
        {NouvelleGrandeurIndicee(a, nullptr, nullptr, 2.5), A + "<m:mfenced><m:mn>2</m:mn></m:mfenced>"},
        {NouvelleIncert(a), ""},
        {NouveauSiAlorsSinon(Op(u'<', G(a), G(b)), G(b), G(c)),
         "<m:mtext mathvariant='bold'> &ThickSpace; if &ThickSpace; </m:mtext><m:mrow>" + A +
             "<m:mo>&lt;</m:mo>" + B +
             "</m:mrow><m:mtext mathvariant='bold'>,&ThickSpace; then &ThickSpace; </m:mtext>" + B +
             "<m:mtext mathvariant='bold'>,&ThickSpace; else &ThickSpace;</m:mtext>" + C},
    };
    for (const auto& [arbre, texte] : cas) {
        SCOPED_TRACE(texte.toStdString());
        EXPECT_EQ(ElementMathML(arbre.get()), texte);
    }
    EXPECT_EQ(ElementMathML(nullptr), "");
}

TEST_F(VueMathML, ConditionsEnCascade)
{
    // a<b gives b, else a>c gives c, then a link without test and value holding the final a.
    Pelement fin = NouveauPieceWise(nullptr, nullptr, G(a));
    Pelement deuxieme = NouveauPieceWise(Op(u'>', G(a), G(c)), G(c), std::move(fin));
    Pelement premier = NouveauPieceWise(Op(u'<', G(a), G(b)), G(b), std::move(deuxieme));
    const QString ligne1 = "<m:mtr><m:mtd><m:mrow>" + A + "<m:mo>&lt;</m:mo>" + B +
                           "</m:mrow></m:mtd><m:mtd>" + B + "</m:mtd></m:mtr>";
    const QString ligne2 = "<m:mtr><m:mtd><m:mrow>" + A + "<m:mo>&gt;</m:mo>" + C +
                           "</m:mrow></m:mtd><m:mtd>" + C + "</m:mtd></m:mtr>";
    EXPECT_EQ(ElementMathML(premier.get()), "<m:mo>{</m:mo><m:mrow><m:mtable>" + ligne1 + ligne2 +
                                                "<m:mtr><m:mtd></m:mtd><m:mtd></m:mtd></m:mtr>"
                                                "<m:mtr><m:mtd><m:mtext>else</m:mtext></m:mtd><m:mtd>" +
                                                A + "</m:mtd></m:mtr></m:mtable></m:mrow>");
}

TEST_F(VueMathML, FonctionsDeColonne)
{
    const auto Glb = [](TCodeFonctionGlb code, Pelement g, Pelement d, Pelement f, Tgrandeur* x,
                        Tgrandeur* y) {
        return NouvelleFonctionGlb(code, std::move(g), std::move(d), std::move(f), x, y);
    };
    const QString muette = IdentMathML(tabGrandeurs[cMuette]->nom);
    const std::pair<Pelement, QString> cas[] = {
        {Glb(Moyenne, nullptr, nullptr, nullptr, a, nullptr), "moyp<m:mo>(</m:mo>)" + A + "<m:mo>)</m:mo>)"},
        {Glb(Maximum, nullptr, nullptr, nullptr, a, nullptr), "max<m:mo>(</m:mo>)" + A + "<m:mo>)</m:mo>)"},
        {Glb(Pente, nullptr, nullptr, nullptr, a, b),
         "pente<m:mo>(</m:mo>)" + A + "," + B + "<m:mo>)</m:mo>)"},
        {Glb(Derivee, nullptr, nullptr, nullptr, a, b), "<m:mfrac><m:mrow><m:mo>d</m:mo>" + B +
                                                            "</m:mrow> <m:mrow><m:mo>d</m:mo>" + A +
                                                            "</m:mrow></m:mfrac>"},
        {Glb(cCnp, G(a), G(b), nullptr, nullptr, nullptr),
         "C <m:msup>" + A + "</m:msup><m:minf>" + B + "</m:minf>"},
        {Glb(cBessel, G(a), G(b), nullptr, nullptr, nullptr),
         "BesselJ<m:mo>(</m:mo>)" + B + "," + A + "<m:mo>)</m:mo>)"},
        {Glb(cPhaseModulo, G(a), G(b), nullptr, c, nullptr),
         "PhaseModulo<m:mo>(</m:mo>)" + C + A + "," + B + "<m:mo>)</m:mo>)"},
        {Glb(Equation, G(a), nullptr, nullptr, nullptr, nullptr), A},
        {Glb(FonctionPage, nullptr, nullptr, nullptr, nullptr, nullptr), "Page"},
        {Glb(IntegraleDefinie, G(a), G(b), G(c), nullptr, nullptr),
         "<m:msubsup><m:mo>&int;</m:mo>" + B + C + "</m:msubsup>" + A + "<m:mrow><m:mo>d</m:mo>" + muette +
             "</m:mrow>"},
        {Glb(Enveloppe, G(a), nullptr, nullptr, a, nullptr), ""},
    };
    for (const auto& [arbre, texte] : cas) {
        SCOPED_TRACE(texte.toStdString());
        EXPECT_EQ(ElementMathML(arbre.get()), texte);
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

    const QString S = "<m:math display='block'><m:semantics>";
    const QString E = "</m:semantics></m:math>";
    Calculee("y", g_fonction, Op(u'*', G(a), G(b)), "a*b");
    Calculee("z", g_diff1, G(a), "a");
    Calculee("w", g_diff2, G(b), "b");
    Calculee("d2", g_deriveeSeconde, G(c), "DIFF2(c,a)");
    Calculee("e", g_deriveeSeconde, G(c), "");
    Calculee("lisse", g_lissageCentre, G(c), "LISSE(c)");
    Calculee("I", g_integrale, NouvelleFonctionGlb(Integrale, G(b), nullptr, nullptr, a, nullptr),
             "INTG(b,a)");
    auto modele = std::make_unique<Tmodele>();
    modele->addrY = c;
    modele->calcul = Op(u'*', G(a), NouveauNombre(3));
    modeleDocument = std::exchange(tabModeles[1], std::move(modele));
    NbreModeles = 1;
    ConstruitPageMathML();
    const QString produit = "<m:mrow>" + A + "<m:mo>&#x00B7;</m:mo>" + B + "</m:mrow>";
    EXPECT_EQ(
        pageMathML.mid(23),
        (QStringList{"<p><b>Phys. quantities</b></p>", S + "<m:mi>y</m:mi><m:mo>=</m:mo>" + produit + E,
                     "<br/>", S + "<m:mi>z</m:mi><m:mi>\u2032</m:mi><m:mo>=</m:mo>" + A + E, "<br/>",
                     S + "<m:mi>w</m:mi><m:mi>\u2033</m:mi><m:mo>=</m:mo>" + B + E, "<br/>",
                     S + "<m:mi mathvariant='italic'>d2</m:mi><m:mo>=</m:mo><m:mtext>" + C + "</m:mtext>" + E,
                     "<br/>", "<br/>",
                     S + "<m:mi>I</m:mi><m:mo>=</m:mo><m:mo>&int;</m:mo>" + B + "<m:mrow><m:mo>d</m:mo>" + A +
                         "</m:mrow>" + E,
                     "<br/>", "<p><b>Fit</b></p>",
                     "<m:math display='block'> <m:semantics>" + C + "<m:mo>=</m:mo><m:mrow>" + A +
                         "<m:mo>&#x00B7;</m:mo><m:mn>3</m:mn></m:mrow>" + E,
                     "</body>"}));
}

TEST_F(VueMathML, FichierEnUTF8AvecSignature)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString avant = repertoireDocuments;
    repertoireDocuments = dossier.path() + '/';
    EXPECT_EQ(FichierPageMathML(), dossier.filePath("essai.html"));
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
