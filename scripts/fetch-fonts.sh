#!/usr/bin/env bash
# Fetches the plug-in's embedded fonts and their licence texts into resources/fonts.
# Run by hand when the font set changes; its results are committed, so building and testing
# never download anything. Needs apt-get (Debian's archive), npm, dpkg-deb and python3.
set -euo pipefail
cd "$(dirname "$0")/.."

dest=resources/fonts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$dest/licences"
sources="$dest/SOURCES.txt"
echo "# Written by scripts/fetch-fonts.sh: where each embedded font file comes from." > "$sources"

# Debian packages: downloaded and unpacked in the work folder, never installed.
deb_fonts=(
    "fonts-roboto-unhinted usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf"
    "fonts-roboto-unhinted usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf"
    "fonts-roboto-unhinted usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-MediumItalic.ttf"
    "fonts-roboto-unhinted usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf"
    "fonts-roboto-unhinted usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-BoldItalic.ttf"
    "fonts-dseg usr/share/fonts/truetype/dseg/DSEG7Classic-Bold.ttf"
    "fonts-dseg usr/share/fonts/truetype/dseg/DSEG14ClassicMini-Regular.ttf"
    "fonts-dejavu-core usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    "fonts-league-spartan usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf"
    "fonts-quicksand usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf"
)

# npm packages: "package file-inside-the-package licence-file-inside-the-package" (licence may be -).
npm_fonts=(
    "@expo-google-fonts/kanit 400Regular/Kanit_400Regular.ttf LICENSE_FONT"
    "@expo-google-fonts/kanit 500Medium/Kanit_500Medium.ttf LICENSE_FONT"
    "@expo-google-fonts/kanit 700Bold/Kanit_700Bold.ttf LICENSE_FONT"
    "@expo-google-fonts/kanit 600SemiBold/Kanit_600SemiBold.ttf LICENSE_FONT"
    "@expo-google-fonts/kanit 900Black/Kanit_900Black.ttf LICENSE_FONT"
    "@expo-google-fonts/norican Norican_400Regular.ttf -"
    "@expo-google-fonts/gloria-hallelujah 400Regular/GloriaHallelujah_400Regular.ttf LICENSE_FONT"
    "@expo-google-fonts/special-elite 400Regular/SpecialElite_400Regular.ttf LICENSE_FONT"
    "@expo-google-fonts/caveat 400Regular/Caveat_400Regular.ttf LICENSE_FONT"
    "@expo-google-fonts/caveat 700Bold/Caveat_700Bold.ttf LICENSE_FONT"
)

declare -A unpacked=()

for entry in "${deb_fonts[@]}"; do
    read -r pkg path <<< "$entry"
    if [ -z "${unpacked[$pkg]:-}" ]; then
        (cd "$work" && apt-get download -q "$pkg" > /dev/null 2>&1)
        deb=$(ls "$work"/"${pkg}"_*.deb)
        dpkg-deb -x "$deb" "$work/deb-$pkg"
        cp "$work/deb-$pkg/usr/share/doc/$pkg/copyright" "$dest/licences/$pkg.copyright.txt"
        unpacked[$pkg]=$(dpkg-deb -f "$deb" Version)
    fi
    cp "$work/deb-$pkg/$path" "$dest/"
    echo "$(basename "$path")  Debian package $pkg ${unpacked[$pkg]}, /$path" >> "$sources"
done

for entry in "${npm_fonts[@]}"; do
    read -r pkg path licence <<< "$entry"
    short=${pkg#@expo-google-fonts/}
    if [ -z "${unpacked[$pkg]:-}" ]; then
        tgz=$(cd "$work" && npm pack --silent "$pkg" | tail -1)
        mkdir -p "$work/npm-$short"
        tar xzf "$work/$tgz" -C "$work/npm-$short"
        unpacked[$pkg]=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["version"])' "$work/npm-$short/package/package.json")
        if [ "$licence" != "-" ]; then
            cp "$work/npm-$short/package/$licence" "$dest/licences/$short.LICENSE_FONT.txt"
        fi
    fi
    cp "$work/npm-$short/package/$path" "$dest/"
    echo "$(basename "$path")  npm package $pkg ${unpacked[$pkg]}, $path" >> "$sources"
done

# Roboto's Debian copyright file names the Apache licence without its text.
cp /usr/share/common-licenses/Apache-2.0 "$dest/licences/Apache-2.0.txt"

# The Norican package carries no licence text: the font is under the SIL Open Font License 1.1.
# Write it with the font's own copyright notice (its name table) and the licence body that the
# Gloria Hallelujah package ships.
python3 - "$dest/Norican_400Regular.ttf" "$dest/licences/gloria-hallelujah.LICENSE_FONT.txt" \
          "$dest/licences/norican.OFL.txt" <<'EOF'
import struct, sys

font, ofl_source, out = sys.argv[1:4]
data = open(font, 'rb').read()
num_tables = struct.unpack('>H', data[4:6])[0]
copyright_text = None
for i in range(num_tables):
    tag, _, offset, _ = struct.unpack('>4sIII', data[12 + 16 * i: 28 + 16 * i])
    if tag != b'name':
        continue
    _, count, strings = struct.unpack('>HHH', data[offset:offset + 6])
    for j in range(count):
        pid, eid, lid, nid, length, off = struct.unpack('>HHHHHH', data[offset + 6 + 12 * j: offset + 18 + 12 * j])
        raw = data[offset + strings + off: offset + strings + off + length]
        if nid == 0:
            text = raw.decode('utf-16-be') if pid in (0, 3) else raw.decode('latin-1')
            if copyright_text is None or pid == 3:
                copyright_text = text
if not copyright_text:
    sys.exit('no copyright notice in ' + font)

body = open(ofl_source, encoding='utf-8').read()
body = body[body.index('This Font Software is licensed'):]
with open(out, 'w', encoding='utf-8') as f:
    f.write(copyright_text.strip() + '\n\n' + body)
EOF

echo "Fonts in $dest:"
ls -1 "$dest"
