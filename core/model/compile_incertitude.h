#pragma once
// Uncertainties of the document: the propagated uncertainty of a calculated quantity, built once
// per compilation as the tree √(Σ (u_i · ∂f/∂x_i)²), the uncertainties of every quantity of a
// page, and the texts of a fitted or global parameter with its uncertainty.
#include "model/compile_types.h"

#include <QString>
#include <vector>

// One term of a propagation: the partial derivative of an expression with respect to one source
// of uncertainty, and the tree of that source's uncertainty (the uncertainty of a quantity, of
// an indexed reference, or the amplitude of a noise function). The term owns both trees.
struct TderiveeIncert {
    Pelement deriveX;
    Pelement incertX;
    // For the source that stands for the other rows of a sum or a mean over the rows: that
    // column node, in the tree propagated (not owned); the same column met twice is one source.
    const Telement* resume = nullptr;
};

class TlisteDeriveeIncert {
public:
    void Add(Pelement deriveX, Pelement incertX, const Telement* resume = nullptr)
    {
        termes.push_back({std::move(deriveX), std::move(incertX), resume});
    }
    TderiveeIncert& Get(int i) { return termes.at(static_cast<std::size_t>(i)); }
    void Put(int i, TderiveeIncert terme) { termes.at(static_cast<std::size_t>(i)) = std::move(terme); }
    int Count() const { return static_cast<int>(termes.size()); }
    void Clear() { termes.clear(); }

private:
    std::vector<TderiveeIncert> termes;
};

// Frees u, then builds in u the propagated uncertainty of f's tree; u stays nil when f has no
// tree or names no quantity.
void PropageIncertitude(Tfonction& f, Pelement& u);
// The terms of a tree, one per source of uncertainty; the terms of the same quantity met on both
// sides of an operator are merged.
TlisteDeriveeIncert ListeIncertitudes(const Telement* node);

// Uncertainties of quantity i on the page (its uncertainty column, or its uncertainty on the
// page for a constant), the page being bound and its constants loaded.
void CalculIncertG(Tpage& page, TcodeGrandeur i);
// Avaleur := √(A² + B²) from the type-A and type-B expressions of g (0 for a missing one);
// unchanged when g has neither.
void CalculIncertitudeExp(Tgrandeur& g, double& Avaleur);
// Avaleur := the value of g's propagated uncertainty, in g's stored unit; NaN without one.
void CalculIncertitudeFonct(Tgrandeur& g, double& Avaleur);
// The current uncertainty of a global constant.
void CalculIncertConstGlb(TcodeGrandeur index);

// "name=(value ±uncertainty)unit" for fitted parameter k of the page, with the digits the
// uncertainty justifies (standard uncertainty with incertType, else the 95 % one); empty when k
// is not a parameter in use.
QString ParamEtPrec(const Tpage& page, TcodeGrandeur k, bool incertType);
// Value v of parameter k of the page for its field: once fitted, with the significant digits its
// results line gives it; otherwise, or without an uncertainty to read them from, three.
QString TexteValeurParametre(const Tpage& page, TcodeGrandeur k, double v);
// The same as ParamEtPrec for global parameter k.
QString ParamGlbEtPrec(TcodeGrandeur k, bool incertType);
