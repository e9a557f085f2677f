#pragma once
// A column that takes its memory the first time something writes it. Until then it knows its size
// and reads as its fill value on every row (NaN for an uncertainty never given, zero for the zero
// column of a page): a document or a table read without uncertainties holds none in memory.
// Every non-const access that may write (operator[], data(), begin(), end(), a TVecteur& taken
// from it) gives it its storage first, filled with that value, and from then on the stored vector
// is the column. Const access never allocates: code that only reads keeps to the const members.
#include "util/maths_vecteur.h"
#include "util/pages_larges.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

class TcolonnesDifferees;

class TcolonneDifferee {
public:
    explicit TcolonneDifferee(double remplissage = 0) : remplissage_(remplissage) {}
    // A column is bound to its storage for good: copies and moves go by contents.
    TcolonneDifferee(const TcolonneDifferee&) = delete;
    TcolonneDifferee& operator=(const TcolonneDifferee& autre)
    {
        if (this != &autre) {
            alloue_ = autre.alloue_;
            taille_ = autre.taille_;
            *v_ = *autre.v_;
        }
        return *this;
    }
    TcolonneDifferee& operator=(TcolonneDifferee&& autre) noexcept
    {
        if (this != &autre) {
            alloue_ = autre.alloue_;
            taille_ = autre.taille_;
            *v_ = std::move(*autre.v_);
            autre.v_->clear();
            autre.alloue_ = false;
            autre.taille_ = 0;
        }
        return *this;
    }
    TcolonneDifferee& operator=(const TVecteur& v)
    {
        *v_ = v;
        alloue_ = true;
        return *this;
    }
    TcolonneDifferee& operator=(TVecteur&& v) noexcept
    {
        *v_ = std::move(v);
        alloue_ = true;
        return *this;
    }
    void swap(TcolonneDifferee& autre) noexcept
    {
        std::swap(alloue_, autre.alloue_);
        std::swap(taille_, autre.taille_);
        v_->swap(*autre.v_);
    }

    std::size_t size() const { return alloue_ ? v_->size() : taille_; }
    bool empty() const { return size() == 0; }
    // Values the storage holds room for: zero while the column has none.
    std::size_t capacity() const { return v_->capacity(); }
    // The column holds storage (is no longer read as its fill value alone).
    bool alloue() const { return alloue_; }
    double remplissage() const { return remplissage_; }

    double operator[](std::size_t i) const { return alloue_ ? (*v_)[i] : remplissage_; }
    double& operator[](std::size_t i) { return Materialise()[i]; }
    // Row i, or NaN outside the column.
    double Lit(std::ptrdiff_t i) const
    {
        return i >= 0 && static_cast<std::size_t>(i) < size() ? (*this)[static_cast<std::size_t>(i)]
                                                              : std::nan("");
    }
    // A plain copy of its values; the column itself gets no storage.
    TVecteur Copie() const { return alloue_ ? *v_ : TVecteur(taille_, remplissage_); }
    // The stored values when the column has storage, else null: a reader's fast path.
    const TVecteur* Stockage() const { return alloue_ ? v_ : nullptr; }

    double* data() { return Materialise().data(); }
    TVecteur::iterator begin() { return Materialise().begin(); }
    TVecteur::iterator end() { return Materialise().end(); }
    operator TVecteur&() { return Materialise(); }
    TVecteur& Materialise() const
    {
        if (!alloue_) {
            if (taille_ * sizeof(double) >= octetsPagesLarges)
                ReserveVecteur(*v_, taille_);
            v_->assign(taille_, remplissage_);
            alloue_ = true;
        }
        return *v_;
    }

    void assign(std::size_t n, double x)
    {
        v_->assign(n, x);
        alloue_ = true;
    }
    void clear()
    {
        v_->clear();
        alloue_ = true;
    }
    void resize(std::size_t n, double x) { Materialise().resize(n, x); }
    void resize(std::size_t n) { resize(n, remplissage_); }

    // n rows of the fill value, without storage; what the column held is freed.
    void Differe(std::size_t n)
    {
        TVecteur().swap(*v_);
        alloue_ = false;
        taille_ = n;
    }
    // Row i set to x when the column has it; a column without storage keeps none when x reads as
    // its fill value.
    void Ecrit(std::size_t i, double x)
    {
        if (i >= size() || (!alloue_ && CommeRemplissage(x)))
            return;
        Materialise()[i] = x;
    }
    // Rows [debut, fin) set to x; a column without storage keeps none when x is its fill value.
    void Remplit(std::size_t debut, std::size_t fin, double x)
    {
        if (!alloue_ && CommeRemplissage(x))
            return;
        TVecteur& v = Materialise();
        fin = std::min(fin, v.size());
        for (std::size_t i = debut; i < fin; ++i)
            v[i] = x;
    }

private:
    friend class TcolonnesDifferees;
    // x reads as the fill value: any NaN for a NaN fill, else the same value and sign.
    bool CommeRemplissage(double x) const
    {
        if (std::isnan(remplissage_))
            return std::isnan(x);
        return x == remplissage_ && std::signbit(x) == std::signbit(remplissage_);
    }
    TVecteur propre_;
    TVecteur* v_ = &propre_;
    double remplissage_ = 0;
    mutable bool alloue_ = false;
    std::size_t taille_ = 0;
};

// The 128 slot columns of one kind on a page, e.g. the uncertainties. The whole table also shows
// as 128 plain vectors, for code that handles it so: each column gets its storage first.
class TcolonnesDifferees {
public:
    static constexpr std::size_t taille = 128;
    using Tableau = std::array<TVecteur, taille>;

    explicit TcolonnesDifferees(double remplissage)
    {
        for (std::size_t i = 0; i < taille; ++i) {
            colonnes_[i].remplissage_ = remplissage;
            colonnes_[i].v_ = &stockage_[i];
        }
    }
    TcolonnesDifferees(const TcolonnesDifferees&) = delete;
    TcolonnesDifferees& operator=(const TcolonnesDifferees&) = delete;

    TcolonneDifferee& operator[](std::size_t i) { return colonnes_[i]; }
    const TcolonneDifferee& operator[](std::size_t i) const { return colonnes_[i]; }
    static constexpr std::size_t size() { return taille; }
    auto begin() { return colonnes_.begin(); }
    auto end() { return colonnes_.end(); }
    auto begin() const { return colonnes_.begin(); }
    auto end() const { return colonnes_.end(); }
    const TcolonneDifferee* data() const { return colonnes_.data(); }

    operator Tableau&() { return Materialise(); }
    operator const Tableau&() const { return Materialise(); }

private:
    Tableau& Materialise() const
    {
        for (const auto& c : colonnes_)
            c.Materialise();
        return stockage_;
    }
    mutable Tableau stockage_;
    std::array<TcolonneDifferee, taille> colonnes_;
};
