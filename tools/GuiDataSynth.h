#pragma once

// The generator of GUI data: one description per scene or form (content/gui) gives the models
// of the resource's folder, its pictures and the resource list that defines the resource.
//
// A description is an XML element "scene" or "form" with the resource's "name":
//   <pictures><picture name kind="grid|symbols|solid|spot|pattern|art" .../></pictures>
//     grid: columns, rows, cell, palette "cells" (eight distinct colours, the default) or
//     "buttons" (the four states of a button in the game's palette); solid: size "w h",
//     bits, color "r g b a"; spot: size;
//     pattern: size "w h", bits; art: size "w h", bits, view "w h" (the units its layers are
//     given in, top-left origin, default its size) and the background color, painted over by
//     its children in order (tools/ArtSynth.h): <panel centre size radius/>, <disc centre
//     radius soft/>, <ring centre radius inner/>, <star centre radius inner points/>, each
//     with color (shade: the colour at its bottom), edge and width; <text text centre size
//     face spacing color shade edge width/>, face a file of the system's outline faces.
//     Written as <folder>\<name>.tga.
//   <models><model name order speed shape="quad|diamond" centre="x y" size="w h" frames
//     from to><state name frames loop speed/></model></models>
//     A model in absolute GUI units at z = 0; with several frames it scales from `from` to `to`
//     times its size over them. Written as <folder>\<name>.mlf; its states must lie within
//     its frames. plane="xz" lays it in the xz plane instead (its y in z), for models the game
//     stands up with a quarter turn about x. cell="u v" is the share of the picture its
//     texture spans: by default one cell of the grid of its shader when that is "SSAT_NET"
//     (a model over a grid of 4 x 1 spans "0.25 1"), else "1 1"; given for grids a window
//     sets up itself, say "0.25 0.5" for an icon window's grid of 4 x 2. It spans the
//     top-left cell, so frame n shows cell n counted row by row from the top-left, and stops
//     half a texel inside a cell of a picture of the description's own. by="dx dy" moves its
//     centre that far over the frames, one even step a frame.
//   <shaders><shader name diffuse opacity .../></shaders>: picture names of the folder.
//   <objects> and <form>: copied into the list as written.
// The folder is the resource's name; every name is written lower case into the data folder.

#include <filesystem>

namespace guigen {

// False, told on standard error, when the description cannot be read or built.
bool WriteGuiData(const std::filesystem::path& data, const std::filesystem::path& description);

} // namespace guigen
