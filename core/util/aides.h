#pragma once
// Help topics that several windows and commands open (numbers of the help file's pages).

inline constexpr int aideDomaine = 20;
inline constexpr int aideSon = 46;
inline constexpr int aideEchelle = 47;
inline constexpr int aideIncertitudes = 48;
inline constexpr int aideSauvegarde = 61;
inline constexpr int aideUniteInconnue = 67;
