"""The generator of the game's content under assets/; tools/generate-content runs it (assets.py).

scene and widgets hold the building blocks the others share: objects and components, and the UI's
rects, texts, buttons and panels. city, offroad and village build the three maps (over citymap's and
gridmap's road grids, with freemaps putting a free-roam map together); cars, traffic, freeroam,
boundary, hud and rewards the parts the maps share; menu the front end's scenes; looks the
materials and clips; music, voices, sprites and heightmap the scores, spoken lines, UI pictures and
terrains.
"""
