// The page address's options: only the four the page allows, in the forms it allows, become the
// game's arguments; anything else is refused and reaches nothing.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { gameArguments, kRecordPath } = require('../../web/page/options.js');

const scenes = ['Startup', 'Splash', 'Offroad GamePlay', 'Village GamePlay', 'MainMenu', 'GamePlay'];

test('the allowed options become their arguments', () => {
  const got = gameArguments('?seed=18446744073709551615&scene=Village%20GamePlay&autoplay=career:3:10&record',
                            scenes);
  assert.deepStrictEqual(got.args, ['--seed', '18446744073709551615', '--scene', 'Village GamePlay',
                                    '--autoplay', 'career:3:10', '--record', kRecordPath]);
  assert.deepStrictEqual(got.refused, []);
});

test('everything else is refused and gives no argument', () => {
  const refusals = [
    ['script=/etc/passwd', 'script'],          // not an option the page takes
    ['console=1', 'console'],
    ['prefs=/tmp/x', 'prefs'],
    ['assets=/tmp', 'assets'],
    ['seed=18446744073709551616', 'seed'],    // past the largest seed
    ['seed=-1', 'seed'],
    ['seed=1%20--console', 'seed'],
    ['seed=', 'seed'],
    ['scene=../../etc/passwd', 'scene'],        // a path, not a name in build.json
    ['scene=--script=x.con', 'scene'],
    ['scene=3', 'scene'],                       // a build index is not a name either
    ['scene=mainmenu', 'scene'],                // names are exact
    ['autoplay=menu', 'autoplay'],
    ['autoplay=career:4:1', 'autoplay'],
    ['autoplay=career:1:11', 'autoplay'],
    ['autoplay=career:1:1%0A--console', 'autoplay'],
    ['autoplay=free:city', 'autoplay'],
    ['record=/tmp/run.rec', 'record'],          // the recording's file is the page's, never the address's
  ];
  for (const [search, name] of refusals) {
    const got = gameArguments('?' + search, scenes);
    assert.deepStrictEqual(got.args, [], search);
    assert.deepStrictEqual(got.refused, [name], search);
  }
});

test('an option given twice is taken as first given', () => {
  const got = gameArguments('?seed=4&seed=5&scene=MainMenu', scenes);
  assert.deepStrictEqual(got.args, ['--seed', '4', '--scene', 'MainMenu']);
  assert.deepStrictEqual(got.refused, ['seed']);
});

test('without the scene list no scene is taken', () => {
  assert.deepStrictEqual(gameArguments('?scene=MainMenu', undefined).args, []);
});
