#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the site a school serves: the two pages with their script and
WebAssembly beside them, a front page, the teacher notes as pages, the web
app manifest and icons, and a service worker that keeps every file for use
offline once visited. Each text file gets a gzip copy beside it for a
server that sends files compressed as they lie (nginx's gzip_static).

usage: make_site.py PAGES_DIR SOURCE_DIR OUT_DIR"""
import gzip
import hashlib
import html
import json
import os
import re
import shutil
import sys

import markdown

PAGES, SOURCE, OUT = sys.argv[1:4]
PROGRAMS = ("sarvel11", "sarvel6")
ICONS = (16, 32, 48, 64, 128, 256)
NAME, SHORT_NAME = "波の干渉", "波の干渉"
# What every page of the site has in its head: the manifest, the icons.
HEAD = """<link rel="manifest" href="manifest.webmanifest">
<link rel="icon" href="icons/sarvel-32.png" sizes="32x32">
<link rel="icon" href="icons/sarvel.svg" type="image/svg+xml">
<link rel="apple-touch-icon" href="icons/sarvel-256.png">
<meta name="theme-color" content="#1a4f9c">
<meta name="apple-mobile-web-app-title" content="波の干渉">
<meta name="mobile-web-app-capable" content="yes">
<meta name="apple-mobile-web-app-capable" content="yes">
<meta name="description" content="二つの波源からの円形波の干渉を動かして調べる教材 / Interference of two circular waves, a teaching aid">
"""


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data.encode("utf-8") if isinstance(data, str) else data)


def page(title, lang, body):
    return f"""<!DOCTYPE html>
<html lang="{lang}">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{html.escape(title)}</title>
{HEAD}<style>
  body {{ max-width: 46em; margin: 0 auto; padding: 1em 1.2em 3em;
         font: 17px/1.7 "Noto Sans CJK JP", "Hiragino Kaku Gothic ProN", "Meiryo",
               "IPAPGothic", sans-serif; color: #1b1b1b; background: #fff; }}
  a {{ color: #0b57a8; }}
  img {{ max-width: 100%; height: auto; }}
  code {{ background: #f2f2f2; padding: 0 0.2em; }}
  .editions {{ display: flex; flex-wrap: wrap; gap: 1em; margin: 1.2em 0; padding: 0;
               list-style: none; }}
  .editions a {{ display: block; padding: 0.8em 1.2em; border: 2px solid #0b57a8;
                 border-radius: 8px; text-decoration: none; font-size: 1.15em; }}
  .editions a:focus-visible, .editions a:hover {{ background: #e6f0fb; }}
</style>
</head>
<body>
<main>
{body}
</main>
<script>
  // Kept for use offline once visited; a page opened from disk registers nothing.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {{
    navigator.serviceWorker.register('sw.js').catch(() => {{}});
  }}
</script>
</body>
</html>
"""


def front_page():
    body = """<h1>波の干渉</h1>
<p>二つの点波源 A と B から広がる円形の波を、水面を上から見たように動かして調べる教材です。
腹線・節線、山と山・谷と谷が重なる点、点 P までの経路差を表示し、プリントも印刷できます。</p>
<ul class="editions">
  <li><a href="sarvel11.html">七ボタン版（位相の切り替えあり）</a></li>
  <li><a href="sarvel6.html">六ボタン版</a></li>
</ul>
<h2>使い方</h2>
<ul>
  <li>波長・距離・点の大きさを入力し、ボタンで動かす・止める・駒送りします。図の上をクリック（タップ）すると点 P を置き、経路差を示します。</li>
  <li>右クリック（長押し）か「メニュー」で、水面、教科書の図、P のグラフ、線の番号、画面に合わせる、全画面、画像の保存、プリントの印刷、QR コードを選べます。</li>
  <li>先生の画面の「QR コードで配る」を生徒のタブレットのカメラで読むと、同じ設定のページが開きます。一度開いたページは、ネットワークが切れても動きます。</li>
  <li>iPad やタブレットでは、共有メニューの「ホーム画面に追加」でアプリのように使えます。</li>
</ul>
<p>先生のための手引き: <a href="teacher-notes.ja.html">日本語</a></p>
<h2 lang="en">In English</h2>
<div lang="en">
<p>Two point sources A and B send out circular waves; the page animates them as on water
seen from above, with the antinodal and nodal lines, the points where crest meets crest,
and the path difference at a point P.</p>
<ul class="editions">
  <li><a href="sarvel11.html#lang=en">Seven buttons (with the phase switch)</a></li>
  <li><a href="sarvel6.html#lang=en">Six buttons</a></li>
</ul>
<p>Notes for teachers: <a href="teacher-notes.en.html">English</a></p>
</div>
"""
    return page(NAME, "ja", body)


def notes(name, lang):
    with open(os.path.join(SOURCE, "docs", name + ".md"), encoding="utf-8") as source:
        text = source.read()
    # The notes name each other as files; on the site they are pages.
    text = re.sub(r"`(teacher-notes\.(?:ja|en))\.md`", r"[\1](\1.html)", text)
    body = markdown.markdown(text, extensions=["tables"])
    title = re.search(r"^# (.+)$", text, re.M).group(1)
    back = "トップへ" if lang == "ja" else "Back to the start"
    return page(title, lang, f'<p><a href="index.html">{back}</a></p>\n' + body)


def manifest():
    icons = [{"src": f"icons/sarvel-{n}.png", "sizes": f"{n}x{n}", "type": "image/png"}
             for n in ICONS if n >= 48]
    icons.append({"src": "icons/sarvel.svg", "sizes": "any", "type": "image/svg+xml"})
    return json.dumps({
        "name": NAME, "short_name": SHORT_NAME, "lang": "ja",
        "description": "二つの波源からの円形波の干渉 / Interference of two circular waves",
        "start_url": "index.html", "scope": "./", "display": "standalone",
        "background_color": "#f0f0f0", "theme_color": "#1a4f9c", "icons": icons,
    }, ensure_ascii=False, indent=2) + "\n"


def main():
    if os.path.isdir(OUT):
        shutil.rmtree(OUT)
    for program in PROGRAMS:
        for ext in ("js", "wasm"):
            write(os.path.join(OUT, f"{program}.{ext}"),
                  open(os.path.join(PAGES, f"{program}.{ext}"), "rb").read())
        with open(os.path.join(PAGES, program + ".html"), encoding="utf-8") as source:
            text = source.read()
        write(os.path.join(OUT, program + ".html"), text.replace("</head>", HEAD + "</head>", 1))
    write(os.path.join(OUT, "index.html"), front_page())
    for lang in ("ja", "en"):
        write(os.path.join(OUT, f"teacher-notes.{lang}.html"), notes(f"teacher-notes.{lang}", lang))
    for picture in ("teacher-in-phase.png", "teacher-antiphase.png"):
        shutil.copy(os.path.join(SOURCE, "docs", picture), os.path.join(OUT, picture))
    os.makedirs(os.path.join(OUT, "icons"))
    for n in ICONS:
        shutil.copy(os.path.join(SOURCE, "data", "icons", f"sarvel-{n}.png"),
                    os.path.join(OUT, "icons", f"sarvel-{n}.png"))
    shutil.copy(os.path.join(SOURCE, "data", "org.sarvel.Sarvel.svg"),
                os.path.join(OUT, "icons", "sarvel.svg"))
    write(os.path.join(OUT, "manifest.webmanifest"), manifest())

    # The worker keeps every file; its cache is named by their contents, so
    # that a new build replaces the old one whole.
    files, digest = [], hashlib.sha256()
    for folder, _, names in sorted(os.walk(OUT)):
        for name in sorted(names):
            path = os.path.join(folder, name)
            files.append(os.path.relpath(path, OUT).replace(os.sep, "/"))
            digest.update(files[-1].encode() + open(path, "rb").read())
    with open(os.path.join(SOURCE, "web", "site", "sw.js"), encoding="utf-8") as source:
        worker = source.read()
    worker = worker.replace("'{{FILES}}'", json.dumps(["./"] + files)).replace(
        "{{VERSION}}", digest.hexdigest()[:16])
    write(os.path.join(OUT, "sw.js"), worker)

    for folder, _, names in os.walk(OUT):
        for name in names:
            if name.endswith((".html", ".js", ".wasm", ".webmanifest", ".svg")):
                path = os.path.join(folder, name)
                with open(path, "rb") as plain:
                    data = plain.read()
                with open(path + ".gz", "wb") as packed:
                    packed.write(gzip.compress(data, 9, mtime=0))


if __name__ == "__main__":
    main()
