#pragma once
// Index types, enumerations and sets of the curve settings of a graph: what the graph kernel
// draws, what the axes dialog edits and what the documents store. The order of every
// enumeration is fixed: documents store enumerations as their ordinal and sets as their bit
// value.
#include <cstdint>
#include <initializer_list>

// ---- Indices

// World of a graph: 0 is the abscissa, 1..10 the ordinate worlds.
using TindiceMonde = int;
inline constexpr TindiceMonde mondeX = 0;
inline constexpr TindiceMonde mondeY = 1;
inline constexpr TindiceMonde maxMonde = 10;
inline constexpr int nbreMondes = maxMonde + 1;

// Curve settings of a graph: 1..6.
inline constexpr int maxOrdonnee = 6;

// ---- Sets of an enumeration, stored as their bits (element k is bit k)

template <typename E> class Tensemble {
public:
    constexpr Tensemble() = default;
    constexpr Tensemble(std::initializer_list<E> elements)
    {
        for (E e : elements)
            bits_ |= bit(e);
    }
    static constexpr Tensemble DepuisBits(std::uint32_t bits)
    {
        Tensemble s;
        s.bits_ = bits;
        return s;
    }
    constexpr bool contient(E e) const { return (bits_ & bit(e)) != 0; }
    constexpr void fixe(E e, bool present) { bits_ = present ? bits_ | bit(e) : bits_ & ~bit(e); }
    constexpr bool vide() const { return bits_ == 0; }
    constexpr std::uint32_t bits() const { return bits_; }
    constexpr bool operator==(const Tensemble&) const = default;

private:
    static constexpr std::uint32_t bit(E e) { return std::uint32_t{1} << static_cast<unsigned>(e); }
    std::uint32_t bits_ = 0;
};

// ---- Curves

// Plot modes of a curve.
enum Ttrace : std::uint8_t {
    trLigne,
    trPoint,
    trPixel,
    trResidus,
    trCouples,
    trIntensite,
    trSpirometrie,
    trStat,
    trVitesse,
    trAcceleration,
    trTexte,
    trSonagramme,
    trIndicateur,
    trCouleursSpectre
};
using TsetTrace = Tensemble<Ttrace>;

// How the points of a curve are joined.
enum Tligne : std::uint8_t { LiDroite, LiModele, LiSpline, LiSinc };

// How the value of a point-colour expression becomes a colour: rainbow or blue-white-red.
enum TcodeCouleur : std::uint8_t { tHue, tSigne };

// Model drawing options.
enum ToptionModele : std::uint8_t { OmEchelle, OmExtrapole, OmManuel };
using TsetOptionModele = Tensemble<ToptionModele>;
