#!/usr/bin/python3
"""The published website in a real browser.

Builds the small league of website_league, publishes it with ligora-cli, loads every page in
headless chromium and compares what the browser renders (the DOM it dumps) with the standings,
results and teams that ligora-cli computes; checks that every link inside the site resolves,
that every page parses in html5lib's strict mode, that names made to break a page show as
typed, and that no address, telephone number, e-mail address or (by default) person's name is
published anywhere.

    browser_test.py LIGORA_CLI WEBSITE_LEAGUE

With LIGORA_SCREENSHOTS=FOLDER it also saves screenshots at 360 px and desktop widths there.
Run with Debian's /usr/bin/python3 (python3-html5lib).
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

import html5lib

NASTY_TEAM = '<script>alert(1)</script>&"Å"'       # a team name holds 30 characters
NASTY_COMPETITION = '<script>alert(1)</script> & "Å"'
SECRETS = ["Hemliga gatan", "070-555", "hemlig.example", "Ledare ", "Medlem ", "Hemlig Ansvarig",
           "123 45"]

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def run(args, env):
    r = subprocess.run(args, env=env, capture_output=True, text=True, timeout=300)
    if r.returncode != 0:
        sys.exit(f"{' '.join(args)}: status {r.returncode}\n{r.stdout}\n{r.stderr}")
    return r.stdout


def rows(text):
    return [line.split("\t") for line in text.splitlines() if line]


def flat(element):
    return re.sub(r"\s+", " ", "".join(element.itertext())).strip()


def team_number(cell):
    links = cell.findall(".//a")
    if not links:
        return None
    m = re.fullmatch(r"lag-(\d{4})\.html", links[0].get("href", ""))
    return int(m.group(1)) if m else None


def main():
    cli, make_league = sys.argv[1], sys.argv[2]
    chromium = shutil.which("chromium")
    if not chromium:
        sys.exit("chromium is missing (scripts/deps installs it)")
    tmp = tempfile.mkdtemp(prefix="ligora-webb-")
    try:
        test(cli, make_league, chromium, tmp)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    for f in failures:
        print("FEL:", f)
    if failures:
        sys.exit(f"{len(failures)} fel")
    print("webbplatsen stämmer i webbläsaren")


def test(cli, make_league, chromium, tmp):
    env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=f"{tmp}/config",
               XDG_DOCUMENTS_DIR=f"{tmp}/doc", QT_QPA_PLATFORM="offscreen")
    data, site = f"{tmp}/data", f"{tmp}/site"
    os.mkdir(data)
    run([make_league, data], env)
    out = run([cli, "--data", data, "publish", "1", site, "--now", "2024-04-16 19:30:00"], env)
    check(out.startswith("webbplatsen publicerad: "), f"publish said {out!r}")

    # What the program computes.
    teams = {int(r[1]): {"name": r[2], "class": r[3]} for r in rows(run([cli, "--data", data, "teams", "1"], env))}
    classes = sorted({t["class"] for t in teams.values()})
    standings = {c: rows(run([cli, "--data", data, "standings", "1", c], env)) for c in classes}
    matches = []
    for r in rows(run([cli, "--data", data, "results", "1"], env)):
        if len(r) < 7 or not r[3]:
            continue
        home, away = int(r[3][:4]), int(r[4][:4])
        result = None if r[5] == "-1" else f"{r[5]}-{r[6]}"
        matches.append({"time": r[0], "nr": int(r[2]), "home": home, "away": away,
                        "result": result, "class": teams[away]["class"]})

    files = sorted(os.listdir(site))
    pages = [f for f in files if f.endswith(".html")]
    check(len(pages) == 1 + len(classes) + len(teams), f"pages: {pages}")

    # Every file: no personal data; every page: strict HTML5.
    for name in files:
        raw = open(os.path.join(site, name), "rb").read()
        text = raw.decode("utf-8")
        for secret in SECRETS:
            check(secret not in text, f"{name} publishes {secret!r}")
        if name.endswith(".html"):
            try:
                html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(raw)
            except Exception as e:  # html5lib raises ParseError with the position
                failures.append(f"{name}: html5lib strict: {e}")
            check('<html lang="sv">' in text and '<meta charset="utf-8">' in text,
                  f"{name}: lang or charset missing")

    doms = {}
    for name in pages:
        r = subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu",
                            f"--user-data-dir={tmp}/chromium", "--dump-dom",
                            f"file://{site}/{name}"], capture_output=True, timeout=180)
        check(r.returncode == 0 and b"</html>" in r.stdout, f"{name}: chromium failed")
        doms[name] = html5lib.parse(r.stdout, namespaceHTMLElements=False)

    # Links inside the site resolve; no script runs anywhere.
    for name, dom in doms.items():
        check(not dom.findall(".//script"), f"{name}: a script element in the page")
        for el in dom.iter():
            ref = el.get("href") if el.tag in ("a", "link") else None
            if ref is None:
                continue
            check("/" not in ref and ":" not in ref and os.path.isfile(os.path.join(site, ref)),
                  f"{name}: link {ref!r} does not resolve")

    # The index lists every class.
    index = doms["index.html"]
    check(flat(index.find(".//title")) == NASTY_COMPETITION, "index: the competition's title")
    listed = [flat(a) for a in index.findall(".//ul[@class='klasser']//a")]
    check(listed == classes, f"index lists {listed}, the program {classes}")

    seen = []  # the matches of every class page
    for c in classes:
        page = next(n for n, d in doms.items() if n.startswith("klass-")
                    and flat(d.find(".//h1")) == c)
        dom = doms[page]
        check(flat(dom.find(".//header/p[@class='tvl']")) == NASTY_COMPETITION,
              f"{page}: the competition's name in the header")
        table = []
        for tr in dom.findall(".//table[@id='tabell']/tbody/tr"):
            cells = list(tr)
            gf, ga = flat(cells[6]).split("-")
            table.append([flat(cells[0]), str(team_number(cells[1])), flat(cells[1])]
                         + [flat(x) for x in cells[2:6]] + [gf, ga, flat(cells[7])])
        want = [[r[0] if r[0] not in ("0", "999") else ""] + r[1:] for r in standings[c]]
        check(table == want, f"{page}: table {table} != standings {want}")
        for table_id, played in (("spelade", True), ("kvar", False)):
            for body in dom.findall(f".//table[@id='{table_id}']/tbody"):
                trs = list(body)
                when = flat(trs[0]).split(",")[0]
                for tr in trs[1:]:
                    cells = list(tr)
                    seen.append({"time": when, "nr": int(flat(cells[0])),
                                 "home": team_number(cells[1]), "away": team_number(cells[2]),
                                 "result": flat(cells[3]) if played else None, "class": c})
    key = lambda m: (m["time"], m["nr"])
    check(sorted(seen, key=key) == sorted(matches, key=key),
          f"class pages show {sorted(seen, key=key)}, the program {sorted(matches, key=key)}")

    for number, team in teams.items():
        page = f"lag-{number:04d}.html"
        dom = doms[page]
        check(flat(dom.find(".//h1")) == team["name"], f"{page}: name {flat(dom.find('.//h1'))!r}")
        shown = []
        for tr in dom.findall(".//table[@id='matcher']/tbody/tr"):
            c = [flat(x) for x in tr]  # date and time, opponent, H/B, result, match, arena
            shown.append((c[0], int(c[4]), team_number(list(tr)[1]), c[2], c[3] or None))
        want = sorted((m["time"], m["nr"], m["away"] if m["home"] == number else m["home"],
                       "hemma" if m["home"] == number else "borta",
                       m["result"])
                      for m in matches if number in (m["home"], m["away"]))
        check(sorted(shown) == want, f"{page}: {sorted(shown)} != {want}")
        dated = any(not m["time"].startswith("Ändrtid") for m in matches
                    if number in (m["home"], m["away"]))
        check(os.path.isfile(f"{site}/lag-{number:04d}.ics") == dated, f"{page}: calendar file")

    nasty = [n for n, t in teams.items() if t["name"] == NASTY_TEAM]
    check(len(nasty) == 1, "the team named to break pages is missing")
    for n in nasty:
        dom = doms[f"lag-{n:04d}.html"]
        check(flat(dom.find(".//h1")) == NASTY_TEAM, "the nasty name is not shown as typed")

    # liga.json: the same table and matches.
    league = json.load(open(f"{site}/liga.json", encoding="utf-8"))
    check(league["tavling"]["namn"] == NASTY_COMPETITION, "liga.json: competition name")
    for k in league["klasser"]:
        got = [[str(t["plats"] or ""), str(t["lag"]), teams[t["lag"]]["name"], str(t["spelade"]),
                str(t["vunna"]), str(t["oavgjorda"]), str(t["forlorade"]), str(t["gjorda"]),
                str(t["inslappta"]), str(t["poang"])] for t in k["tabell"]]
        want = [[r[0] if r[0] not in ("0", "999") else ""] + r[1:] for r in standings[k["namn"]]]
        check(got == want, f"liga.json {k['namn']}: {got} != {want}")
    json_matches = sorted((p["tid"], m["nummer"], m["hemma"], m["borta"],
                           None if m["resultat"] is None
                           else f"{m['resultat']['hemma']}-{m['resultat']['borta']}")
                          for p in league["speltider"] for m in p["matcher"])
    check(json_matches == sorted((m["time"], m["nr"], m["home"], m["away"], m["result"])
                                 for m in matches), f"liga.json matches {json_matches}")

    out = run([cli, "--data", data, "publish", "1", site], env)
    check(out == f"webbplatsen publicerad: 0 filer skrivna, {len(files) - 1} oförändrade\n",
          f"publishing again said {out!r}")

    shots = os.environ.get("LIGORA_SCREENSHOTS")
    if shots:
        os.makedirs(shots, exist_ok=True)
        klass = next(n for n in pages if n.startswith("klass-"))
        for name in ["index.html", klass, f"lag-{nasty[0]:04d}.html"]:
            for width, height in ((360, 800), (1280, 900)):
                subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu",
                                "--hide-scrollbars", f"--user-data-dir={tmp}/chromium",
                                f"--window-size={width},{height}",
                                f"--screenshot={shots}/{name[:-5]}-{width}.png",
                                f"file://{site}/{name}"], capture_output=True, timeout=180)


if __name__ == "__main__":
    main()
