// SPDX-License-Identifier: MIT
#pragma once
// Movies with every shape of array: of scalars (cast, genres), of objects with
// arrays of their own (credits and their jobs), empty, null and missing. The
// child-table tests of both targets import them.

inline constexpr const char* MoviesJson = R"([
 {"id": 10, "title": "Alpha", "cast": ["Ann", "Bob"], "genres": ["Drama"],
  "credits": [{"name": "Cy", "jobs": ["director", "writer"]}]},
 {"id": 20, "title": "Beta", "cast": [], "genres": null},
 {"id": 30, "title": "Gamma", "cast": ["Dee"], "credits": [{"name": "Ed", "age": 40, "jobs": []}, {"name": "Flo"}]}
])";
