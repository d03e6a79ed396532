"""The UI's building blocks: rect transforms, images, texts, buttons, their clicks and panels, shared by
the HUD, the menus and the reward panels."""


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": [anchor[0], anchor[1], 0], "anchorMax": [anchor[0], anchor[1], 0],
            "sizeDelta": [size[0], size[1], 0], "anchoredPosition": [pos[0], pos[1], 0]}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "sizeDelta": [0, 0, 0]}


def ui(name, pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), comps=(), children=(), active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = [rect(pos, size, anchor)] + list(comps)
    if children:
        o["children"] = list(children)
    return o


def image(sprite=None, colour=(1, 1, 1, 1), **extra):
    c = {"type": "Image", "colour": list(colour)}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(value, size=28, colour=(1, 1, 1, 1), align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "colour": list(colour), "alignment": align}


def click(target, component, handler, *args):
    t = {"target": target, "component": component, "handler": handler}
    if args:
        t["args"] = list(args)
    return t


# A labelled button's face: dark enough for its white label to read, whatever the sprite shows.
BUTTON_FACE = (0.16, 0.42, 0.72, 1)


def button(name, label, pos, on_click=(), size=(220, 88), anchor=(0.5, 0.5), sprite="button", active=True):
    comps = [image(sprite, BUTTON_FACE if label else (1, 1, 1, 1)), {"type": "Button", "onClick": list(on_click)}]
    kids = [ui("Label", size=size, comps=[text(label, 26)])] if label else []
    return ui(name, pos, size, anchor, comps, kids, active)


def panel(name, comps, children, colour=(0, 0, 0, 0.7)):
    o = {"name": name, "active": False, "components": [stretch(), image(None, colour)] + comps,
         "children": children}
    return o
